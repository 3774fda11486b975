// Files held in memory by the virtual DOS: their bytes by DOS name, and each handle's position.
#include "platform/dos_memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace dos {
namespace {

// A position belongs to the handle number, not to the file, so two handles open on one name move
// separately over the same bytes. Handles index the array directly and must be below 20.
struct MemoryFiles {
  bool active = false;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::array<std::uint32_t, 20> positions{};  // by handle
};
MemoryFiles store;

constexpr std::uint32_t kLargestFile = 0xFFFFFFFFu;

// Looks the name up afresh on each call, so a file removed or renamed under an open handle gives
// nullptr instead of a dangling pointer.
std::vector<std::uint8_t>* bytesOf(const pc::DosFile& file) {
  const auto found = store.files.find(file.hostPath);
  return found == store.files.end() ? nullptr : &found->second;
}

}  // namespace

// Switching in either direction drops the held files. Positions stay, since open() sets them to 0.
void holdFilesInMemory(bool on) {
  store.active = on;
  store.files.clear();
}

// Memory mode goes on even if the name is refused and nothing is stored. Names that cut to the
// same DOS name replace each other: "readme.text" is held as README.TEX.
void putMemoryFile(std::string_view name, std::vector<std::uint8_t> bytes) {
  store.active = true;
  const auto dosName = canonicalName(name);
  if (dosName) store.files[*dosName] = std::move(bytes);
}

std::optional<std::vector<std::uint8_t>> memoryFileBytes(std::string_view name) {
  const auto dosName = canonicalName(name);
  if (!dosName) return std::nullopt;
  const auto found = store.files.find(*dosName);
  if (found == store.files.end()) return std::nullopt;
  return found->second;
}

namespace memory {

bool active() { return store.active; }

bool holds(const std::string& dosName) { return store.files.count(dosName) > 0; }

Result open(pc::Machine& m, std::uint16_t handle, const std::string& dosName, std::uint8_t access,
            bool empty) {
  // Indexing the map also creates a missing file, which is how a new one comes into being.
  if (empty) store.files[dosName].clear();
  pc::DosFile& slot = m.files[handle];
  slot.open = true;
  slot.host = nullptr;
  slot.hostPath = dosName;
  slot.access = access;
  store.positions[handle] = 0;
  return {0, handle};
}

Result read(pc::DosFile& file, std::uint16_t handle, void* buffer, std::uint16_t count) {
  const std::vector<std::uint8_t>* bytes = bytesOf(file);
  if (!bytes) return {kAccessDenied, 0};  // deleted while open
  const std::uint32_t at = store.positions[handle];
  const std::uint32_t size = static_cast<std::uint32_t>(bytes->size());
  // With 10 bytes held, position 8 and count 5 this gives 2. The test against size comes first
  // because a seek may go past the end, where size - at would wrap.
  const std::uint32_t got = at >= size ? 0 : std::min<std::uint32_t>(count, size - at);
  if (got > 0) std::memcpy(buffer, bytes->data() + at, got);
  store.positions[handle] = at + got;
  return {0, got};
}

Result write(pc::DosFile& file, std::uint16_t handle, const void* buffer, std::uint16_t count) {
  std::vector<std::uint8_t>* bytes = bytesOf(file);
  if (!bytes) return {kAccessDenied, 0};
  const std::uint64_t at = store.positions[handle];
  // Capping the end keeps the new position within 32 bits: at FFFFFFFEh a count of 5 writes only 1
  // byte.
  const std::uint64_t end = std::min<std::uint64_t>(at + count, kLargestFile);
  const auto put = static_cast<std::uint32_t>(end - std::min(at, end));
  if (bytes->size() < end) bytes->resize(end);  // a gap behind the end fills with zeros
  if (put > 0) std::memcpy(bytes->data() + at, buffer, put);
  store.positions[handle] = static_cast<std::uint32_t>(at + put);
  return {0, put};
}

Result seek(pc::DosFile& file, std::uint16_t handle, std::int32_t offset, std::uint8_t origin) {
  const std::vector<std::uint8_t>* bytes = bytesOf(file);
  if (!bytes) return {kAccessDenied, 0};
  std::int64_t base = 0;
  std::int64_t distance = offset;
  switch (origin) {
    // From the start the offset counts as unsigned, so -1 means FFFFFFFFh and positions above 2
    // GiB can be reached.
    case 0: distance = static_cast<std::uint32_t>(offset); break;
    case 1: base = store.positions[handle]; break;
    case 2: base = static_cast<std::int64_t>(bytes->size()); break;
    default: return {kInvalidFunction, 0};
  }
  // The 64-bit sum cannot overflow. A refused seek leaves the old position.
  const std::int64_t position = base + distance;
  if (position < 0 || position > 0xFFFFFFFFll) return {kInvalidFunction, 0};
  store.positions[handle] = static_cast<std::uint32_t>(position);
  return {0, static_cast<std::uint32_t>(position)};
}

void remove(const std::string& dosName) { store.files.erase(dosName); }

bool rename(const std::string& from, const std::string& to) {
  const auto found = store.files.find(from);
  if (found == store.files.end()) return false;
  // The bytes are moved out before the erase destroys them; erasing before storing also keeps the
  // file when both names are equal. An existing target is replaced.
  std::vector<std::uint8_t> bytes = std::move(found->second);
  store.files.erase(found);
  store.files[to] = std::move(bytes);
  return true;
}

std::vector<std::string> names() {
  std::vector<std::string> all;
  for (const auto& [name, bytes] : store.files) all.push_back(name);
  return all;
}

}  // namespace memory
}  // namespace dos
