// The drive on a host folder: the DOS's file operations as *at calls on the folder's descriptor.
#include "host/folder_drive.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/whole_file.h"

namespace host {
namespace {

// A host file reached through its descriptor alone.
class HostFile : public DriveFile {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  ~HostFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  long read(void* buffer, std::size_t count) override { return ::read(fd_, buffer, count); }
  long write(const void* buffer, std::size_t count) override { return ::write(fd_, buffer, count); }
  std::int64_t position() override { return ::lseek(fd_, 0, SEEK_CUR); }
  std::int64_t seek(std::int64_t position) override {
    return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET);
  }
  std::int64_t size() override {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? info.st_size : -1;
  }
  bool sync() override { return ::fsync(fd_) == 0; }
  bool close() override {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

int openFlags(Access access, Creation creation) {
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  if (creation == Creation::Truncate) flags |= O_TRUNC;
  if (creation == Creation::New) flags |= O_CREAT | O_EXCL;
  // A handle that may write never goes through a symbolic link: a link in the folder could
  // otherwise make a save overwrite a file anywhere on the host.
  if (access != Access::Read) flags |= O_NOFOLLOW;
  return flags;
}

}  // namespace

std::shared_ptr<FolderDrive> FolderDrive::open(const std::string& path) {
  std::optional<Folder> folder = Folder::open(path);
  if (!folder) return nullptr;
  return std::make_shared<FolderDrive>(std::move(*folder));
}

std::shared_ptr<FolderDrive> FolderDrive::current() {
  return std::make_shared<FolderDrive>(Folder::openCurrent());
}

std::vector<DriveEntry> FolderDrive::list() {
  std::vector<DriveEntry> entries;
  const int fd = ::openat(folder_.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return entries;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return entries;
  }
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folder_.fd(), name.c_str(), &info, 0) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    entries.push_back({name, S_ISDIR(info.st_mode)});
  }
  ::closedir(dir);
  return entries;
}

std::optional<EntryStatus> FolderDrive::status(const std::string& name) {
  struct stat own {};
  if (::fstatat(folder_.fd(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  EntryStatus status;
  status.link = S_ISLNK(own.st_mode);
  struct stat target = own;
  if (status.link && ::fstatat(folder_.fd(), name.c_str(), &target, 0) != 0) return status;
  status.file = S_ISREG(target.st_mode);
  status.folder = S_ISDIR(target.st_mode);
  status.writable = ::faccessat(folder_.fd(), name.c_str(), W_OK, 0) == 0;
  status.permissions = target.st_mode & 07777;
  return status;
}

// Opens without blocking on whatever the name turns out to be, makes sure it is a regular file,
// then goes back to blocking transfers.
std::unique_ptr<DriveFile> FolderDrive::open(const std::string& name, Access access,
                                             Creation creation) {
  const int fd = ::openat(folder_.fd(), name.c_str(),
                          openFlags(access, creation) | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<HostFile>(fd);
}

bool FolderDrive::remove(const std::string& name) {
  return ::unlinkat(folder_.fd(), name.c_str(), 0) == 0;
}

bool FolderDrive::rename(const std::string& from, const std::string& to) {
  return giveName(folder_, from, to, Existing::Replace);
}

bool FolderDrive::setPermissions(const std::string& name, unsigned permissions) {
  return ::fchmodat(folder_.fd(), name.c_str(), permissions, 0) == 0;
}

}  // namespace host
