// DOS file names: the 8.3 rules, upper-casing in code page 865, and the mapping between DOS
// names and the host files of the current directory.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/cp865.h"
#include "platform/dos.h"
#include "platform/dos_memory.h"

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
  if (memory::active()) {
    for (const std::string& name : memory::names())
      entries.push_back({name, cp865::toUtf8(name), false});
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
      return a.dosName < b.dosName;
    });
    return entries;
  }
  DIR* dir = opendir(".");
  if (!dir) return entries;
  while (const dirent* item = readdir(dir)) {
    const std::string hostName = item->d_name;
    const auto bytes = cp865::fromUtf8(hostName);
    if (!bytes) continue;
    const std::string upper = upperCase(*bytes);
    const auto dosName = canonicalName(upper);
    if (!dosName || *dosName != upper) continue;  // not a DOS name as it stands
    struct stat info {};
    if (stat(hostName.c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    entries.push_back({*dosName, hostName, S_ISDIR(info.st_mode)});
  }
  closedir(dir);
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
