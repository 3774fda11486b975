/*
 * Owns at most one directory descriptor per object; AT_FDCWD is negative, so the `fd_ >= 0` tests
 * never close it. A failed open comes back as nullopt, which openCurrent turns into a default
 * Folder. The path helpers both split after the last slash, so "a/b" gives "a/" and "b", and
 * joining the two restores the path.
 */
#include "host/folder.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace host {

Folder::~Folder() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left on AT_FDCWD, so its destructor cannot close the descriptor a second time.
Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, AT_FDCWD)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, AT_FDCWD);
  }
  return *this;
}

std::optional<Folder> Folder::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Searchable without being readable: O_PATH still serves the *at calls.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return Folder(fd);
}

Folder Folder::openCurrent() {
  std::optional<Folder> current = open(".");
  return current ? std::move(*current) : Folder();
}

void Folder::flush(const std::string& path) const {
  const int fd =
      ::openat(fd_, path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string folderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string namePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace host
