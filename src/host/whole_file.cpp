// Writing a host file through a temporary file of the same folder, flushed, then renamed.
#include "host/whole_file.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace host {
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

void flushFolder(int folder, const std::string& path) {
  const std::string part = folderPart(path);
  const int fd =
      ::openat(folder, part.empty() ? "." : part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new file of a name no one else uses, beside `path`, created with mode 0666 less the umask as
// any new file and listed in flight from before its creation. Returns the descriptor (and its
// path), or -1 with errno set. The names are the process's and a count's, so two writers never pick
// the same one.
int createTemporary(int folder, const std::string& path, std::string& temporary,
                    InFlight& listing) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char name[64];
    std::snprintf(name, sizeof name, ".trolldyp-%d-%u-%04x.tmp", int(::getpid()), ++counter,
                  unsigned(now) & 0xFFFF);
    const std::string candidate = folderPart(path) + name;
    // Listed before it is created: a signal that comes between the two then finds the file
    // listed (or nothing to remove yet), never a file of ours that it does not know.
    listing = InFlight(folder, candidate);
    const int fd =
        ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary = candidate;
      return fd;
    }
    const int error = errno;
    listing = InFlight();
    errno = error;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// The rename that fails when `to` exists; ENOSYS from a C library without it (the web build's).
int renameNoReplace(int folder, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
#else
  (void)folder, (void)from, (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

bool giveNameAt(int folder, const std::string& from, const std::string& path, Existing existing) {
  if (existing == Existing::Replace) {
    if (::renameat(folder, from.c_str(), folder, path.c_str()) != 0) return false;
  } else if (renameNoReplace(folder, from.c_str(), path.c_str()) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails just as well when the name
    // is taken.
    if (::linkat(folder, from.c_str(), folder, path.c_str(), 0) != 0) return false;
    ::unlinkat(folder, from.c_str(), 0);
  }
  flushFolder(folder, path);
  return true;
}

}  // namespace

WholeFile::WholeFile(const Folder& folder, std::string path, Existing existing)
    : folder_(folder.fd()), path_(std::move(path)), existing_(existing) {
  struct stat before {};
  const bool exists = ::fstatat(folder_, path_.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && existing == Existing::Keep) {
    error_ = EEXIST;
    return;
  }
  if (exists && !S_ISREG(before.st_mode)) {
    fd_ = ::openat(folder_, path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) error_ = errno;
    return;
  }
  if (exists) mode_ = int(before.st_mode & 07777);
  fd_ = createTemporary(folder_, path_, temporary_, listing_);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (mode_ >= 0 && ::fchmod(fd_, mode_t(mode_)) != 0) {
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
    ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    listing_ = InFlight();
  }
}

WholeFile::~WholeFile() {
  if (stream_) std::fclose(stream_);
  else if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
}

bool WholeFile::fail() {
  error_ = errno;
  return false;
}

bool WholeFile::write(std::string_view bytes) {
  if (stream_) return std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size() || fail();
  if (fd_ < 0) {
    errno = error_ ? error_ : EBADF;
    return fail();
  }
  return writeAll(fd_, bytes) || fail();
}

std::FILE* WholeFile::stream() {
  if (!stream_ && fd_ >= 0) {
    stream_ = ::fdopen(fd_, "wb");
    if (stream_) fd_ = -1;
    else fail();
  }
  return stream_;
}

bool WholeFile::finish() {
  if (finished_) return error_ == 0;
  // A file that never started, or one that a write failed on, cannot be finished.
  if (error_ != 0 || !started()) {
    errno = error_ ? error_ : EBADF;
    return false;
  }
  finished_ = true;
  bool ok = true;
  int error = 0;
  const auto failed = [&](int e) {
    if (ok) error = e;
    ok = false;
  };
  int fd = fd_;
  if (stream_) {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) failed(errno ? errno : EIO);
    fd = ::fileno(stream_);
  }
  // What is written in place (a device, a pipe, through a link) is not synced, as an ordinary
  // write is not.
  if (ok && !temporary_.empty() && ::fsync(fd) != 0) failed(errno);
  const int closed = stream_ ? std::fclose(stream_) : ::close(fd);
  if (closed != 0) failed(errno);
  stream_ = nullptr;
  fd_ = -1;
  if (!ok) {
    error_ = error;
    errno = error;
  }
  return ok;
}

bool WholeFile::commit() {
  if (committed_) return true;
  if (!finish()) return false;
  if (!temporary_.empty() && !giveNameAt(folder_, temporary_, path_, existing_)) return fail();
  committed_ = true;
  listing_ = InFlight();
  return true;
}

bool writeWhole(const Folder& folder, const std::string& path, std::string_view bytes,
                Existing existing) {
  WholeFile file(folder, path, existing);
  if (file.started() && file.write(bytes) && file.commit()) return true;
  errno = file.error();
  return false;
}

bool giveName(const Folder& folder, const std::string& from, const std::string& path,
              Existing existing) {
  return giveNameAt(folder.fd(), from, path, existing);
}

}  // namespace host
