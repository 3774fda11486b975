// The run-time library's files and directories: the binary file services (open, read, write,
// close, access) over DOS, findfirst() and findnext() over the current directory, and the path
// helpers fnsplit(), fnmerge() and strupr().
#include <array>
#include <climits>

#include "platform/cp865.h"
#include "platform/diagnostics.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {

// --- files ---------------------------------------------------------------------------------------

namespace {

constexpr std::uint8_t kReadAccess = 0;
constexpr std::uint8_t kWriteAccess = 1;
constexpr std::uint8_t kGetAttributes = 0x43;

// The most one DOS call moves; larger counts are split.
constexpr unsigned kLargestTransfer = 0xFFFF;

int openWith(const char* name, std::uint8_t access) {
  if (!name) return -1;
  const dos::Result opened = dos::openFile(name, access);
  return opened.ok() ? static_cast<int>(opened.value) : -1;
}

bool validHandle(int handle) { return handle >= 0 && handle <= 0xFFFF; }

unsigned limited(unsigned count) { return count > unsigned(INT_MAX) ? unsigned(INT_MAX) : count; }

}  // namespace

int openRead(const char* name) { return openWith(name, kReadAccess); }

int openWrite(const char* name) { return openWith(name, kWriteAccess); }

int read(int handle, void* buffer, unsigned count) {
  if (!validHandle(handle)) return -1;
  count = limited(count);
  auto* out = static_cast<unsigned char*>(buffer);
  unsigned done = 0;
  // A count of 0 still makes one call, which checks the handle.
  do {
    const unsigned part = count - done < kLargestTransfer ? count - done : kLargestTransfer;
    const dos::Result r = dos::readFile(static_cast<std::uint16_t>(handle), out + done,
                                        static_cast<std::uint16_t>(part));
    if (!r.ok()) return done > 0 ? static_cast<int>(done) : -1;
    done += r.value;
    if (r.value < part) break;
  } while (done < count);
  return static_cast<int>(done);
}

int write(int handle, const void* buffer, unsigned count) {
  if (!validHandle(handle)) return -1;
  count = limited(count);
  const auto* in = static_cast<const unsigned char*>(buffer);
  unsigned done = 0;
  // A count of 0 still makes one call, which checks the handle.
  do {
    const unsigned part = count - done < kLargestTransfer ? count - done : kLargestTransfer;
    const dos::Result r = dos::writeFile(static_cast<std::uint16_t>(handle), in + done,
                                         static_cast<std::uint16_t>(part));
    if (!r.ok()) return done > 0 ? static_cast<int>(done) : -1;
    done += r.value;
    if (r.value < part) break;
  } while (done < count);
  return static_cast<int>(done);
}

int close(int handle) {
  if (!validHandle(handle)) return -1;
  return dos::closeFile(static_cast<std::uint16_t>(handle)).ok() ? 0 : -1;
}

// access(name, 0): asks DOS for the file's attributes (INT 21h AH=43h), which succeeds for an
// existing file.
bool fileExists(const char* name) {
  ++pc::machine().counters.dos[kGetAttributes];
  if (!name) return false;
  const bool exists = dos::findHostFile(name).has_value();
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=43h attributes of \"%s\": %s",
               cp865::toUtf8(name).c_str(), exists ? "ordinary file" : "error 2, file not found");
  return exists;
}

// --- directory search ----------------------------------------------------------------------------

namespace {

constexpr std::uint8_t kFindFirst = 0x4E;
constexpr std::uint8_t kFindNext = 0x4F;
constexpr std::uint8_t kDirectoryAttribute = 0x10;

// A name or pattern in the 11-character form of a DOS directory entry: the name part padded
// with blanks to 8, the extension padded to 3. In a pattern '?' stands for any one character
// (a padding blank included), and a '*' has been turned into '?' up to the end of its part.
using EntryForm = std::array<char, 11>;

// Fills one part (name or extension) of the entry form from text, the way DOS parses a search
// pattern: characters after a '*' or beyond the part's length do not count.
void fillPart(std::string_view text, char* part, std::size_t length) {
  std::size_t i = 0;
  for (const char c : text) {
    if (i == length) break;
    if (c == '*') {
      while (i < length) part[i++] = '?';
      break;
    }
    part[i++] = c;
  }
  while (i < length) part[i++] = ' ';
}

EntryForm entryForm(std::string_view name) {
  EntryForm form{};
  const std::size_t dot = name.find('.');
  fillPart(name.substr(0, dot), form.data(), 8);
  fillPart(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1),
           form.data() + 8, 3);
  return form;
}

// The pattern checked with the rules for names (wildcards aside) and upper-cased; nullopt when
// DOS would refuse it (a path, a drive, more than one dot, an empty name part, another refused
// character).
std::optional<EntryForm> patternForm(std::string_view pattern) {
  std::string stand(pattern);
  for (char& c : stand)
    if (c == '*' || c == '?') c = 'A';  // wildcards are the one exception to the name rules
  if (!dos::canonicalName(stand)) return std::nullopt;
  return entryForm(dos::upperCase(pattern));
}

bool matches(const EntryForm& pattern, const EntryForm& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

// Hands out the next entry; the call (findfirst with its pattern, or findnext) goes to the log.
int deliver(FindBlock& block, const char* pattern = nullptr) {
  const bool found = block.next < block.entries.size();
  if (found) block.name = block.entries[block.next++];
  TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=%s%s%s: %s%s%s",
               pattern ? "4Eh find first \"" : "4Fh find next",
               pattern ? cp865::toUtf8(pattern).c_str() : "", pattern ? "\"" : "",
               found ? "\"" : "error 18, no more files",
               found ? cp865::toUtf8(block.name).c_str() : "", found ? "\"" : "");
  return found ? 0 : -1;
}

}  // namespace

// findfirst(): INT 21h AH=4Eh, the directory read at once and kept in the search block.
int findFirst(const char* pattern, std::uint8_t attributes, FindBlock& block) {
  ++pc::machine().counters.dos[kFindFirst];
  block = FindBlock{};
  if (!pattern) return -1;
  const auto wanted = patternForm(pattern);
  if (!wanted) {
    TROLLDYP_LOG(pc::kLogFiles, "INT 21h AH=4Eh find first \"%s\": error 3, path not found",
                 cp865::toUtf8(pattern).c_str());
    return -1;
  }
  const bool directoriesToo = (attributes & kDirectoryAttribute) != 0;
  for (const dos::DirectoryEntry& entry : dos::listDirectory()) {
    if (entry.directory && !directoriesToo) continue;
    if (!block.entries.empty() && block.entries.back() == entry.dosName)
      continue;  // test.tdp and TEST.TDP
    if (matches(*wanted, entryForm(entry.dosName))) block.entries.push_back(entry.dosName);
  }
  return deliver(block, pattern);
}

// findnext(): INT 21h AH=4Fh.
int findNext(FindBlock& block) {
  ++pc::machine().counters.dos[kFindNext];
  return deliver(block);
}

// --- paths ---------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 4;  // the dot and 3 characters

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// fnsplit(): the drive is a letter and a colon at the start (kept as typed), the directory runs
// to the last path separator, the extension starts at the last dot of what follows; "." and ".."
// at the end belong to the directory.
PathParts splitPath(std::string_view path) {
  PathParts parts;
  std::size_t start = path.find_first_not_of(' ');
  if (start == std::string_view::npos) return parts;
  std::string_view rest = path.substr(start);
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  std::size_t fileStart = 0;
  for (std::size_t i = 0; i < rest.size(); ++i)
    if (isSeparator(rest[i])) fileStart = i + 1;
  std::string_view file = rest.substr(fileStart);
  std::size_t directoryEnd = fileStart;
  if (file == "." || file == "..") {
    directoryEnd = rest.size();
    file = {};
  }
  parts.directory = std::string(rest.substr(0, directoryEnd));
  const std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = std::string(file.substr(dot, kExtensionLength));
    file = file.substr(0, dot);
  }
  parts.name = std::string(file.substr(0, kNameLength));
  return parts;
}

// fnmerge(): like the library, adds the colon after a drive letter, the backslash after a
// directory and the dot before an extension when they are missing.
std::string joinPath(const PathParts& parts) {
  std::string path = parts.drive;
  if (!parts.drive.empty() && parts.drive.back() != ':') path += ':';
  path += parts.directory;
  if (!parts.directory.empty() && !isSeparator(parts.directory.back())) path += '\\';
  path += parts.name;
  if (!parts.extension.empty() && parts.extension.front() != '.') path += '.';
  path += parts.extension;
  return path;
}

char* upperCase(char* text) {
  if (!text) return text;
  for (char* c = text; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - ('a' - 'A'));
  return text;
}
}  // namespace rt
