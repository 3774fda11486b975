// DOS file names: the 8.3 rules, upper-casing in code page 865, and the mapping between DOS
// names and the host files of the machine's drive.
#include <algorithm>
#include <cstring>

#include "host/drive.h"
#include "platform/cp865.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace dos {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

// Bytes DOS refuses in a file name: controls, the blank, the wildcards, the separators of paths
// and drives, and the punctuation DOS keeps for its command line.
bool refusedByte(unsigned char byte) {
  if (byte < 0x20) return true;
  return std::strchr(" \"*+,/:;<=>?[\\]|", byte) != nullptr;
}

}  // namespace

std::string upperCase(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(cp865::toUpper(static_cast<unsigned char>(c)));
  return out;
}

// The name as DOS's own name parser leaves it: each character checked, the name part cut to 8
// and the extension to 3 characters, upper-cased.
std::optional<std::string> canonicalName(std::string_view name) {
  std::string base;
  std::string extension;
  bool dotSeen = false;
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == '.') {
      if (dotSeen) return std::nullopt;
      dotSeen = true;
      continue;
    }
    if (refusedByte(byte)) return std::nullopt;
    (dotSeen ? extension : base) += static_cast<char>(cp865::toUpper(byte));
  }
  if (base.empty()) return std::nullopt;
  if (base.size() > kNameLength) base.resize(kNameLength);
  if (extension.size() > kExtensionLength) extension.resize(kExtensionLength);
  return extension.empty() ? base : base + "." + extension;
}

std::vector<DirectoryEntry> listDirectory() {
  std::vector<DirectoryEntry> entries;
  for (const host::DriveEntry& item : pc::machine().drive->list()) {
    const auto bytes = cp865::fromUtf8(item.name);
    if (!bytes) continue;
    const std::string upper = upperCase(*bytes);
    const auto dosName = canonicalName(upper);
    if (!dosName || *dosName != upper) continue;  // not a DOS name as it stands
    entries.push_back({*dosName, item.name, item.folder});
  }
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    if (a.dosName != b.dosName) return a.dosName < b.dosName;
    const bool aExact = a.hostName == cp865::toUtf8(a.dosName);
    const bool bExact = b.hostName == cp865::toUtf8(b.dosName);
    if (aExact != bExact) return aExact;
    return a.hostName < b.hostName;
  });
  return entries;
}

std::optional<std::string> findHostFile(std::string_view dosName) {
  const auto wanted = canonicalName(dosName);
  if (!wanted) return std::nullopt;
  for (const DirectoryEntry& entry : listDirectory())
    if (!entry.directory && entry.dosName == *wanted) return entry.hostName;
  return std::nullopt;
}

}  // namespace dos
