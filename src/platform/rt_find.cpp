// The run-time library's findfirst() and findnext() over the current directory.
#include <array>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {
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

int deliver(FindBlock& block) {
  if (block.next >= block.entries.size()) return -1;
  block.name = block.entries[block.next++];
  return 0;
}

}  // namespace

// findfirst(): INT 21h AH=4Eh, the directory read at once and kept in the search block.
int findFirst(const char* pattern, std::uint8_t attributes, FindBlock& block) {
  ++pc::machine().counters.dos[kFindFirst];
  block = FindBlock{};
  if (!pattern) return -1;
  const auto wanted = patternForm(pattern);
  if (!wanted) return -1;
  const bool directoriesToo = (attributes & kDirectoryAttribute) != 0;
  for (const dos::DirectoryEntry& entry : dos::listDirectory()) {
    if (entry.directory && !directoriesToo) continue;
    if (!block.entries.empty() && block.entries.back() == entry.dosName)
      continue;  // test.tdp and TEST.TDP
    if (matches(*wanted, entryForm(entry.dosName))) block.entries.push_back(entry.dosName);
  }
  return deliver(block);
}

// findnext(): INT 21h AH=4Fh.
int findNext(FindBlock& block) {
  ++pc::machine().counters.dos[kFindNext];
  return deliver(block);
}

}  // namespace rt
