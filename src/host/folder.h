// A host folder that files are reached through: opened once as a directory descriptor, so that
// names are looked up relative to it (openat, renameat, unlinkat, fdopendir) whatever the
// process's current directory is or becomes. A default Folder stands for the process's current
// directory as it is at each call (AT_FDCWD), for code that takes host paths as the user typed
// them (the tools).
//
// The host room sits lowest in the house: it knows nothing of the virtual PC or the program.
#pragma once

#include <fcntl.h>

#include <optional>
#include <string>

namespace host {

class Folder {
 public:
  // The process's current directory at each call; nothing is opened.
  Folder() = default;
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens the folder at `path` (relative to the process's current directory, or absolute);
  // nullopt with errno set when it cannot be opened. A folder that may be searched but not read
  // is opened all the same: its files are reached by name, its listing is empty.
  static std::optional<Folder> open(const std::string& path);
  // The process's current directory, opened now (the current directory at each call when it
  // cannot be opened).
  static Folder openCurrent();

  // The descriptor that the *at calls take: the opened folder, or AT_FDCWD.
  int fd() const { return fd_; }

  // Flushes the folder's entries to the disk (fsync of the folder), so that a file renamed or
  // created in it keeps its name after a crash. `path` names a folder below this one ("" for this
  // one itself). Failures are ignored: the entries reach the disk later anyway.
  void flush(const std::string& path = "") const;

 private:
  explicit Folder(int fd) : fd_(fd) {}
  int fd_ = AT_FDCWD;
};

// The folder part of a path with its separator ("" for a bare name, "/" for a name in the root).
std::string folderPart(const std::string& path);
// The last part of a path (the path itself for a bare name).
std::string namePart(const std::string& path);

}  // namespace host
