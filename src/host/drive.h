// A drive: the one folder the virtual DOS keeps its files in, and the only way it reaches them.
// The machine holds one (pc::Machine::drive). Two kinds exist: a host folder opened once as a
// directory descriptor (folder_drive.h), which every name is looked up relative to, and a folder
// held in memory (memory_drive.h) for tests, fuzzing and the tools, which behaves as a host folder
// of regular files does and never touches the disk.
//
// A drive works with host names (UTF-8, as the host spells them); which host file a DOS name
// means, and which names DOS accepts, is the DOS's business (platform/dos_names.cpp). The calls
// report failures as the host does: false, -1 or nullptr with an errno value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/folder.h"

namespace host {

// An entry of the drive's folder that the DOS may see: a regular file or a folder (reached
// through a symbolic link or not). Pipes, devices and links to nothing are not listed.
struct DriveEntry {
  std::string name;
  bool folder = false;
};

// What a name of the drive holds.
struct EntryStatus {
  bool link = false;         // a symbolic link (the DOS never writes through one)
  bool file = false;         // it leads to a regular file
  bool folder = false;       // it leads to a folder
  bool writable = false;     // the host lets this process write it
  unsigned permissions = 0;  // the permission bits of what it leads to
};

enum class Access : std::uint8_t { Read, Write, ReadWrite };

enum class Creation : std::uint8_t {
  None,      // the file must exist
  Truncate,  // the file must exist, and is emptied
  New,       // the file must not exist (any entry of the name fails with EEXIST), and is made
};

// An open file of a drive: a file position, and transfers that go through at once (nothing is
// buffered here, so a full disk shows as a short write where it happens).
class DriveFile {
 public:
  virtual ~DriveFile() = default;
  // Up to `count` bytes from the position on: the bytes moved (0 at the end), or -1.
  virtual long read(void* buffer, std::size_t count) = 0;
  // The bytes moved (fewer when the disk is full), or -1.
  virtual long write(const void* buffer, std::size_t count) = 0;
  // The position, and a move of it to `position` (past the end too); -1 on failure.
  virtual std::int64_t position() = 0;
  virtual std::int64_t seek(std::int64_t position) = 0;
  // The size of the file, or -1.
  virtual std::int64_t size() = 0;
  // Everything written is on the disk when this returns true.
  virtual bool sync() = 0;
  // Closes the file (once); false when the host reports a failure of the last transfers.
  virtual bool close() = 0;
};

class Drive {
 public:
  virtual ~Drive() = default;

  // The entries the DOS may see, in no particular order.
  virtual std::vector<DriveEntry> list() = 0;
  // What the name holds, without following a symbolic link for `link`; nullopt (errno set) when
  // there is no such entry.
  virtual std::optional<EntryStatus> status(const std::string& name) = 0;
  // Opens a regular file. One opened for writing is never reached through a symbolic link
  // (ELOOP); what is not a regular file is never opened (EACCES) and opening it never blocks.
  virtual std::unique_ptr<DriveFile> open(const std::string& name, Access access,
                                          Creation creation) = 0;
  virtual bool remove(const std::string& name) = 0;
  // Gives the file `from` the name `to`, replacing an entry of that name in one step, and makes
  // the change durable (the folder is flushed).
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool setPermissions(const std::string& name, unsigned permissions) = 0;

  // True when the files live in this process only (nothing to remove after a signal).
  virtual bool inMemory() const = 0;
  // The host folder that the machine's host-side files (the printer file, snapshots, dumps,
  // screenshots) are written to when their paths are relative: the drive's folder, or the
  // process's current directory for a drive in memory.
  virtual const Folder& hostFolder() const = 0;
};

}  // namespace host
