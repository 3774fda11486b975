// DOS functions on the entries of the current directory: delete, attributes and rename, and the
// list of temporary files (AH=5Ah) not yet renamed or deleted.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/temporary_files.h"
#include "platform/cp865.h"
#include "platform/dos.h"
#include "platform/dos_memory.h"
#include "platform/dos_temporaries.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kDirectory = 0x10;

enum Function : std::uint8_t {
  kDelete = 0x41,
  kAttributes = 0x43,
  kRename = 0x56,
};

void countCall(Function function) { ++pc::machine().counters.dos[function]; }

Result failure(std::uint16_t error) { return {error, 0}; }
Result success(std::uint32_t value) { return {0, value}; }

struct DosTemporary {
  std::string hostName;
  host::InFlight listing;
};
struct DosTemporaries {
  std::vector<DosTemporary> files;  // created by AH=5Ah, neither renamed nor deleted yet
};
DosTemporaries temporaries;

// The entry of the current directory with this DOS name (the preferred one when several host
// names match), or nullptr.
const DirectoryEntry* entryNamed(const std::vector<DirectoryEntry>& entries,
                                 const std::string& dosName) {
  for (const DirectoryEntry& entry : entries)
    if (entry.dosName == dosName) return &entry;
  return nullptr;
}

// A file the program may not write: a symbolic link (never written through) or one the host
// denies this process.
bool readOnly(const std::string& hostName) {
  struct stat info {};
  if (::lstat(hostName.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return true;
  return ::access(hostName.c_str(), W_OK) != 0;
}

void flushDirectory() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void noteTemporary(const std::string& hostName) {
  temporaries.files.push_back({hostName, host::InFlight(host::Folder(), hostName)});
}

void forgetTemporary(const std::string& hostName) {
  auto& files = temporaries.files;
  const auto found = std::find_if(files.begin(), files.end(), [&](const DosTemporary& file) {
    return file.hostName == hostName;
  });
  if (found != files.end()) files.erase(found);
}

void removeTemporaries() {
  for (const DosTemporary& file : temporaries.files) ::unlink(file.hostName.c_str());
  temporaries.files.clear();
}

// INT 21h AH=41h: delete a file.
Result deleteFile(std::string_view name) {
  countCall(kDelete);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  if (memory::active()) {
    if (!memory::holds(*dosName)) return failure(kFileNotFound);
    memory::remove(*dosName);
    return success(0);
  }
  const auto entries = listDirectory();
  const DirectoryEntry* entry = entryNamed(entries, *dosName);
  if (!entry) return failure(kFileNotFound);
  if (entry->directory) return failure(kAccessDenied);
  if (::unlink(entry->hostName.c_str()) != 0)
    return failure(errno == ENOENT ? kFileNotFound : kAccessDenied);
  forgetTemporary(entry->hostName);
  return success(0);
}

// INT 21h AH=43h AL=00h: get the attributes of a file.
Result getAttributes(std::string_view name) {
  countCall(kAttributes);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  if (memory::active()) return memory::holds(*dosName) ? success(0) : failure(kFileNotFound);
  const auto entries = listDirectory();
  const DirectoryEntry* entry = entryNamed(entries, *dosName);
  if (!entry) return failure(kFileNotFound);
  if (entry->directory) return success(kDirectory);
  return success(readOnly(entry->hostName) ? kReadOnly : 0);
}

// INT 21h AH=56h: rename a file.
Result renameFile(std::string_view oldName, std::string_view newName) {
  countCall(kRename);
  const auto oldDos = canonicalName(oldName);
  const auto newDos = canonicalName(newName);
  if (!oldDos || !newDos) return failure(kPathNotFound);
  if (memory::active())
    return memory::rename(*oldDos, *newDos) ? success(0) : failure(kFileNotFound);
  const auto entries = listDirectory();
  const DirectoryEntry* source = entryNamed(entries, *oldDos);
  if (!source || source->directory) return failure(kFileNotFound);
  const DirectoryEntry* target = entryNamed(entries, *newDos);
  if (target && (target->directory || readOnly(target->hostName))) return failure(kAccessDenied);
  if (target && target->hostName == source->hostName) return success(0);

  std::string hostTarget;
  if (target) {
    hostTarget = target->hostName;
    struct stat info {};
    if (::stat(hostTarget.c_str(), &info) == 0)
      ::chmod(source->hostName.c_str(), info.st_mode & 07777);
  } else {
    hostTarget = cp865::toUtf8(*newDos);
    // Whatever holds the name without being a DOS entry (a link to nothing, a pipe) stays.
    struct stat info {};
    if (::lstat(hostTarget.c_str(), &info) == 0) return failure(kAccessDenied);
  }
  if (::rename(source->hostName.c_str(), hostTarget.c_str()) != 0)
    return failure(errno == ENOENT ? kFileNotFound : kAccessDenied);
  flushDirectory();
  forgetTemporary(source->hostName);
  return success(0);
}

}  // namespace dos
