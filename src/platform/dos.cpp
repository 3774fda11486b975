// DOS file handles over the files of the machine's drive, and the idle interrupt.
#include "platform/dos.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "host/drive.h"
#include "platform/bios_keyboard.h"
#include "platform/cp865.h"
#include "platform/diagnostics.h"
#include "platform/dos_temporaries.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr std::uint16_t kFirstFileHandle = 5;

enum Function : std::uint8_t {
  kCreate = 0x3C,
  kOpen = 0x3D,
  kClose = 0x3E,
  kRead = 0x3F,
  kWrite = 0x40,
  kSeek = 0x42,
  kCreateTemporary = 0x5A,
  kCommit = 0x68,
};

// The entry point's count of its call; it hands on the machine the call works on.
pc::Machine& countCall(Function function) {
  pc::Machine& m = pc::machine();
  ++m.counters.dos[function];
  return m;
}

Result failure(std::uint16_t error) { return {error, 0}; }
Result success(std::uint32_t value) { return {0, value}; }

std::optional<std::uint16_t> freeHandle(pc::Machine& m) {
  auto& files = m.files;
  for (std::size_t h = kFirstFileHandle; h < files.size(); ++h)
    if (!files[h].open) return static_cast<std::uint16_t>(h);
  return std::nullopt;
}

pc::DosFile* openFileOf(pc::Machine& m, std::uint16_t handle) {
  auto& files = m.files;
  if (handle < kFirstFileHandle || handle >= files.size() || !files[handle].open) return nullptr;
  return &files[handle];
}

std::uint16_t errorOf(int hostError) {
  switch (hostError) {
    case ENOENT: return kFileNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
  }
}

host::Access accessOf(std::uint8_t access) {
  return access == 0   ? host::Access::Read
         : access == 1 ? host::Access::Write
                       : host::Access::ReadWrite;
}

// Opens a file of the drive and puts it in the handle slot. The drive opens regular files only,
// and never through a symbolic link for writing.
Result attach(pc::Machine& m, std::uint16_t handle, const std::string& hostName,
              host::Creation creation, std::uint8_t access) {
  std::unique_ptr<host::DriveFile> file = m.drive->open(hostName, accessOf(access), creation);
  if (!file) return failure(errorOf(errno));
  pc::DosFile& slot = m.files[handle];
  slot.open = true;
  slot.file = std::move(file);
  slot.hostName = hostName;
  slot.access = access;
  return success(handle);
}

// --- the file functions (logged by the entry points below) ---------------------------------------

// INT 21h AH=3Ch: create or truncate a file.
Result createFileCall(std::string_view name) {
  pc::Machine& m = countCall(kCreate);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  const auto handle = freeHandle(m);
  if (!handle) return failure(kTooManyOpenFiles);
  bool directoryInTheWay = false;
  for (const DirectoryEntry& entry : listDirectory()) {
    if (entry.dosName != *dosName) continue;
    if (!entry.directory) return attach(m, *handle, entry.hostName, host::Creation::Truncate, 2);
    directoryInTheWay = true;
  }
  if (directoryInTheWay) return failure(kAccessDenied);
  // A new file, made only when the name is free, so that nothing that appeared meanwhile (or a
  // pipe the listing leaves out) is written through.
  const Result made = attach(m, *handle, cp865::toUtf8(*dosName), host::Creation::New, 2);
  if (!made.ok() && made.error == kFileNotFound) return failure(kPathNotFound);
  return made;
}

// INT 21h AH=3Dh: open an existing file.
Result openFileCall(std::string_view name, std::uint8_t access) {
  pc::Machine& m = countCall(kOpen);
  const std::uint8_t mode = access & 0x07;
  if (mode > 2 || (access & 0x08) != 0) return failure(kInvalidAccessCode);
  const auto dosName = canonicalName(name);
  if (!dosName) return failure(kPathNotFound);
  const auto handle = freeHandle(m);
  if (!handle) return failure(kTooManyOpenFiles);
  const auto hostName = findHostFile(*dosName);
  if (!hostName) return failure(kFileNotFound);
  return attach(m, *handle, *hostName, host::Creation::None, mode);
}

// INT 21h AH=3Eh: close a file handle.
Result closeFileCall(std::uint16_t handle) {
  pc::DosFile* file = openFileOf(countCall(kClose), handle);
  if (!file) return failure(kInvalidHandle);
  const bool closed = file->file->close();
  *file = pc::DosFile{};
  return closed ? success(0) : failure(kAccessDenied);
}

// INT 21h AH=3Fh: read from a file handle.
Result readFileCall(std::uint16_t handle, void* buffer, std::uint16_t count) {
  pc::DosFile* file = openFileOf(countCall(kRead), handle);
  if (!file) return failure(kInvalidHandle);
  if (file->access == 1) return failure(kAccessDenied);
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const long got = file->file->read(out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failure(kAccessDenied);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return success(static_cast<std::uint32_t>(done));
}

// INT 21h AH=40h: write to a file handle.
Result writeFileCall(std::uint16_t handle, const void* buffer, std::uint16_t count) {
  pc::DosFile* file = openFileOf(countCall(kWrite), handle);
  if (!file) return failure(kInvalidHandle);
  if (file->access == 0) return failure(kAccessDenied);
  const auto* in = static_cast<const unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const long put = file->file->write(in + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // A full disk takes fewer bytes without an error, as DOS reports it; other host errors
      // before the first byte are a failure.
      if (done > 0 || errno == ENOSPC || errno == EDQUOT) break;
      return failure(kAccessDenied);
    }
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return success(static_cast<std::uint32_t>(done));
}

// INT 21h AH=42h: move the file pointer.
Result seekFileCall(std::uint16_t handle, std::int32_t offset, std::uint8_t origin) {
  pc::DosFile* file = openFileOf(countCall(kSeek), handle);
  if (!file) return failure(kInvalidHandle);
  std::int64_t base = 0;
  std::int64_t distance = offset;
  switch (origin) {
    case 0: distance = static_cast<std::uint32_t>(offset); break;
    case 1: base = file->file->position(); break;
    case 2: base = file->file->size(); break;
    default: return failure(kInvalidFunction);
  }
  if (base < 0) return failure(kAccessDenied);
  const std::int64_t position = base + distance;
  if (position < 0 || position > 0xFFFFFFFFll) return failure(kInvalidFunction);
  if (file->file->seek(position) < 0) return failure(kAccessDenied);
  return success(static_cast<std::uint32_t>(position));
}

// INT 21h AH=5Ah: create a file of a unique name.
Result createTemporaryFileCall(std::string& name) {
  pc::Machine& m = countCall(kCreateTemporary);
  const auto handle = freeHandle(m);
  if (!handle) return failure(kTooManyOpenFiles);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // As DOS does, a name made of the time, here mixed with the process and a count.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::uint32_t mixed = static_cast<std::uint32_t>(now) * 2654435761u ^
                                static_cast<std::uint32_t>(::getpid()) << 12 ^
                                ++m.dosState.temporariesMade;
    char candidate[9];
    std::snprintf(candidate, sizeof candidate, "%08X", static_cast<unsigned>(mixed));
    if (findHostFile(candidate)) continue;
    const Result made = attach(m, *handle, candidate, host::Creation::New, 2);
    if (!made.ok() && errno == EEXIST) continue;
    if (!made.ok()) return made;
    noteTemporary(m, candidate);
    name = candidate;
    return made;
  }
  return failure(kAccessDenied);
}

// INT 21h AH=68h: commit a file.
Result commitFileCall(std::uint16_t handle) {
  pc::DosFile* file = openFileOf(countCall(kCommit), handle);
  if (!file) return failure(kInvalidHandle);
  return file->file->sync() ? success(0) : failure(kAccessDenied);
}

// A call's result for the log: its value, or the DOS error.
std::string outcome(const Result& r, const char* value) {
  char text[64];
  if (r.ok()) {
    std::snprintf(text, sizeof text, "%s %u", value, static_cast<unsigned>(r.value));
    return text;
  }
  const char* meaning = "";
  switch (r.error) {
    case kInvalidFunction: meaning = ", invalid function"; break;
    case kFileNotFound: meaning = ", file not found"; break;
    case kPathNotFound: meaning = ", path not found"; break;
    case kTooManyOpenFiles: meaning = ", too many open files"; break;
    case kAccessDenied: meaning = ", access denied"; break;
    case kInvalidHandle: meaning = ", invalid handle"; break;
    case kInvalidAccessCode: meaning = ", invalid access code"; break;
    default: break;
  }
  std::snprintf(text, sizeof text, "error %u%s", static_cast<unsigned>(r.error), meaning);
  return text;
}

std::string shown(std::string_view name) { return cp865::toUtf8(name); }

}  // namespace

// --- entry points: each file function, and its call and result in the log (TROLLDYP_LOG=files) ---

Result createFile(std::string_view name) {
  const Result r = createFileCall(name);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=3Ch create \"%s\": %s", shown(name).c_str(),
               outcome(r, "handle").c_str());
  return r;
}

Result openFile(std::string_view name, std::uint8_t access) {
  const Result r = openFileCall(name, access);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=3Dh open \"%s\" access %02Xh: %s", shown(name).c_str(),
               access, outcome(r, "handle").c_str());
  return r;
}

Result closeFile(std::uint16_t handle) {
  const Result r = closeFileCall(handle);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=3Eh close handle %u: %s", handle,
               r.ok() ? "closed" : outcome(r, "").c_str());
  return r;
}

Result readFile(std::uint16_t handle, void* buffer, std::uint16_t count) {
  const Result r = readFileCall(handle, buffer, count);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=3Fh read handle %u, %u bytes: %s", handle, count,
               outcome(r, "bytes read").c_str());
  return r;
}

Result writeFile(std::uint16_t handle, const void* buffer, std::uint16_t count) {
  const Result r = writeFileCall(handle, buffer, count);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=40h write handle %u, %u bytes: %s", handle, count,
               outcome(r, "bytes written").c_str());
  return r;
}

Result seekFile(std::uint16_t handle, std::int32_t offset, std::uint8_t origin) {
  const Result r = seekFileCall(handle, offset, origin);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=42h seek handle %u to %ld from %u: %s", handle,
               static_cast<long>(offset), origin, outcome(r, "position").c_str());
  return r;
}

Result createTemporaryFile(std::string& name) {
  const Result r = createTemporaryFileCall(name);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=5Ah create a temporary file: %s%s%s%s",
               outcome(r, "handle").c_str(), r.ok() ? " \"" : "", r.ok() ? name.c_str() : "",
               r.ok() ? "\"" : "");
  return r;
}

Result commitFile(std::uint16_t handle) {
  const Result r = commitFileCall(handle);
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=68h commit handle %u: %s", handle,
               r.ok() ? "committed" : outcome(r, "").c_str());
  return r;
}

// INT 28h: DOS idle, issued while the program waits for a key.
void idle() {
  pc::Machine& m = pc::machine();
  ++m.counters.idle;
  if (m.host) {
    m.host->idle();
    return;
  }
  if (bios::keystrokesWaiting() == 0) throw pc::ExitRequest{3};
}

void closeAllFiles() { closeFilesOf(pc::machine()); }

}  // namespace dos
