// Writing a host file through a temporary file of the same folder, flushed, then renamed.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/temporary_files.h"

namespace wholefile {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += std::size_t(put);
  }
  return true;
}

// The folder part of a path, with its separator ("" for the current folder).
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A new file of a name no one else uses, in the folder, created with mode 0666 less the umask as
// any new file. Returns the descriptor (and its path), or -1 with errno set.
int createTemporary(const std::string& folder, std::string& temporaryPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char name[64];
    std::snprintf(name, sizeof name, ".trolldyp-%d-%u-%04x.tmp", int(::getpid()), ++counter,
                  unsigned(now) & 0xFFFF);
    temporaryPath = folder + name;
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary::track(temporaryPath);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives the temporary file its name: over an existing file, or only when the name is free.
bool giveName(const std::string& temporaryPath, const std::string& path, Existing existing) {
  if (existing == Existing::Replace) return ::rename(temporaryPath.c_str(), path.c_str()) == 0;
  if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails just as well when the name is
  // taken.
  if (::link(temporaryPath.c_str(), path.c_str()) != 0) return false;
  ::unlink(temporaryPath.c_str());
  return true;
}

bool writeInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes);
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

}  // namespace

bool write(const std::string& path, std::string_view bytes, Existing existing) {
  struct stat before {};
  const bool exists = ::lstat(path.c_str(), &before) == 0;
  if (exists && existing == Existing::Keep) {
    errno = EEXIST;
    return false;
  }
  if (exists && !S_ISREG(before.st_mode)) return writeInPlace(path, bytes);

  const std::string folder = folderOf(path);
  std::string temporaryPath;
  const int fd = createTemporary(folder, temporaryPath);
  if (fd < 0) return false;
  // A replaced file's permissions carry over to its successor.
  int error = 0;
  const auto failed = [&error] {
    error = errno;
    return false;
  };
  bool ok = (!exists || ::fchmod(fd, before.st_mode & 07777) == 0 || failed()) &&
            (writeAll(fd, bytes) || failed()) && (::fsync(fd) == 0 || failed());
  if (::close(fd) != 0 && ok) ok = failed();
  if (ok && !giveName(temporaryPath, path, existing)) ok = failed();
  if (!ok) ::unlink(temporaryPath.c_str());
  temporary::forget(temporaryPath);
  if (!ok) {
    errno = error;
    return false;
  }
  flushFolder(folder);
  return true;
}

}  // namespace wholefile
