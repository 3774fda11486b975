// A drive held in memory: a folder of regular files kept in this process, for tests, fuzzing and
// the tools, so that no run touches the disk. It behaves as a host folder of regular files does:
// each open file has its own position, a file removed or replaced while open stays readable and
// writable through that handle, a write past the end fills the gap with zeros. Its files are
// always writable, there are no links, folders or pipes, and nothing needs flushing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/drive.h"

namespace host {

class MemoryDrive : public Drive {
 public:
  MemoryDrive() = default;

  // Puts a file of these bytes under the host name, replacing one of that name.
  void put(const std::string& name, std::vector<std::uint8_t> bytes);
  // The bytes of the file of that host name, or nothing when there is none.
  std::optional<std::vector<std::uint8_t>> bytes(const std::string& name) const;
  // The host names of the files, sorted.
  std::vector<std::string> names() const;
  // Removes every file.
  void clear() { files_.clear(); }

  std::vector<DriveEntry> list() override;
  std::optional<EntryStatus> status(const std::string& name) override;
  std::unique_ptr<DriveFile> open(const std::string& name, Access access,
                                  Creation creation) override;
  bool remove(const std::string& name) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool setPermissions(const std::string& name, unsigned permissions) override;
  bool inMemory() const override { return true; }
  const Folder& hostFolder() const override { return hostFolder_; }

  // A file's bytes and permissions, shared by the handles open on it.
  struct Node {
    std::vector<std::uint8_t> bytes;
    unsigned permissions = 0644;
  };

 private:
  std::map<std::string, std::shared_ptr<Node>> files_;
  Folder hostFolder_;  // the process's current directory
};

}  // namespace host
