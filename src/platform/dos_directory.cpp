// DOS functions on the entries of the drive: delete, attributes and rename, and the list of
// temporary files (AH=5Ah) not yet renamed or deleted.
#include <algorithm>
#include <cerrno>

#include "host/drive.h"
#include "platform/cp865.h"
#include "platform/dos.h"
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

// The entry point's count of its call; it hands on the machine the call works on.
pc::Machine& countCall(Function function) {
  pc::Machine& m = pc::machine();
  ++m.counters.dos[function];
  return m;
}

Result failure(std::uint16_t error) { return {error, 0}; }
Result success(std::uint32_t value) { return {0, value}; }

// The entry of the drive with this DOS name (the preferred one when several host names match),
// or nullptr.
const DirectoryEntry* entryNamed(const std::vector<DirectoryEntry>& entries,
                                 const std::string& dosName) {
  for (const DirectoryEntry& entry : entries)
    if (entry.dosName == dosName) return &entry;
  return nullptr;
}

// A file the program may not write: a symbolic link (never written through) or one the host
// denies this process.
bool readOnly(host::Drive& drive, const std::string& hostName) {
  const auto status = drive.status(hostName);
  return !status || status->link || !status->writable;
}

}  // namespace

void noteTemporary(pc::Machine& m, const std::string& hostName) {
  std::shared_ptr<host::InFlight> listing;
  if (!m.drive->inMemory())
    listing = std::make_shared<host::InFlight>(m.drive->hostFolder(), hostName);
  m.dosState.temporaries.push_back({hostName, std::move(listing)});
}

void forgetTemporary(pc::Machine& m, const std::string& hostName) {
  auto& files = m.dosState.temporaries;
  const auto found = std::find_if(files.begin(), files.end(), [&](const pc::DosTemporary& file) {
    return file.hostName == hostName;
  });
  if (found != files.end()) files.erase(found);
}

void closeFilesOf(pc::Machine& m) {
  for (pc::DosFile& file : m.files) file = pc::DosFile{};
  for (const pc::DosTemporary& file : m.dosState.temporaries) m.drive->remove(file.hostName);
  m.dosState.temporaries.clear();
}

// INT 21h AH=41h: delete a file.
Result deleteFile(std::string_view name) {
  pc::Machine& m = countCall(kDelete);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  const auto entries = listDirectory();
  const DirectoryEntry* entry = entryNamed(entries, *dosName);
  if (!entry) return failure(kFileNotFound);
  if (entry->directory) return failure(kAccessDenied);
  if (!m.drive->remove(entry->hostName))
    return failure(errno == ENOENT ? kFileNotFound : kAccessDenied);
  forgetTemporary(m, entry->hostName);
  return success(0);
}

// INT 21h AH=43h AL=00h: get the attributes of a file.
Result getAttributes(std::string_view name) {
  pc::Machine& m = countCall(kAttributes);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  const auto entries = listDirectory();
  const DirectoryEntry* entry = entryNamed(entries, *dosName);
  if (!entry) return failure(kFileNotFound);
  if (entry->directory) return success(kDirectory);
  return success(readOnly(*m.drive, entry->hostName) ? kReadOnly : 0);
}

// INT 21h AH=56h: rename a file.
Result renameFile(std::string_view oldName, std::string_view newName) {
  pc::Machine& m = countCall(kRename);
  host::Drive& drive = *m.drive;
  const auto oldDos = canonicalName(oldName);
  const auto newDos = canonicalName(newName);
  if (!oldDos || !newDos) return failure(kPathNotFound);
  const auto entries = listDirectory();
  const DirectoryEntry* source = entryNamed(entries, *oldDos);
  if (!source || source->directory) return failure(kFileNotFound);
  const DirectoryEntry* target = entryNamed(entries, *newDos);
  if (target && (target->directory || readOnly(drive, target->hostName)))
    return failure(kAccessDenied);
  if (target && target->hostName == source->hostName) return success(0);

  std::string hostTarget;
  if (target) {
    hostTarget = target->hostName;
    if (const auto replaced = drive.status(hostTarget))
      drive.setPermissions(source->hostName, replaced->permissions);
  } else {
    hostTarget = cp865::toUtf8(*newDos);
    // Whatever holds the name without being a DOS entry (a link to nothing, a pipe) stays.
    if (drive.status(hostTarget)) return failure(kAccessDenied);
  }
  if (!drive.rename(source->hostName, hostTarget))
    return failure(errno == ENOENT ? kFileNotFound : kAccessDenied);
  forgetTemporary(m, source->hostName);
  return success(0);
}

}  // namespace dos
