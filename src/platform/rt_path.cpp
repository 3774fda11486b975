// The run-time library's fnsplit(), fnmerge() and strupr().
#include "platform/rt.h"

namespace rt {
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
