// A drive on a host folder, opened once as a directory descriptor: every name is looked up
// relative to it (openat, fstatat, renameat, unlinkat, fdopendir), so the process's current
// directory plays no part, and nothing outside the folder is reached by the DOS's names (which
// hold no path separator).
#pragma once

#include <memory>
#include <string>

#include "host/drive.h"

namespace host {

class FolderDrive : public Drive {
 public:
  explicit FolderDrive(Folder folder) : folder_(std::move(folder)) {}

  // A drive on the folder at `path`; nullptr (errno set) when it cannot be opened.
  static std::shared_ptr<FolderDrive> open(const std::string& path);
  // A drive on the process's current directory, opened now.
  static std::shared_ptr<FolderDrive> current();

  std::vector<DriveEntry> list() override;
  std::optional<EntryStatus> status(const std::string& name) override;
  std::unique_ptr<DriveFile> open(const std::string& name, Access access,
                                  Creation creation) override;
  bool remove(const std::string& name) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool setPermissions(const std::string& name, unsigned permissions) override;
  bool inMemory() const override { return false; }
  const Folder& hostFolder() const override { return folder_; }

 private:
  Folder folder_;
};

}  // namespace host
