/*
 * Gives the tools their failures, their one-line messages and their parsers for windows, sizes and
 * extensions. A failure is thrown as a ToolFailure with its exit code, while printing a message
 * does not end the run. The parsers return nothing for bad text and leave the wording to the
 * caller. The tool's name is file-wide state that messages pick up once setToolName() has run.
 */
#include "tools/tool_common.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/program_words.h"

namespace tools {

namespace {

struct ToolMessages {
  std::string toolName;
};
ToolMessages messages;

// "TOOL: " before a message, unless the message names the tool already.
std::string withToolName(const std::string& message) {
  // With the name "render", "no rows" becomes "render: no rows", and a message that already starts
  // so is left alone.
  const std::string prefix = messages.toolName + ": ";
  if (messages.toolName.empty() || message.rfind(prefix, 0) == 0) return message;
  return prefix + message;
}

// Line breaks become spaces and trailing spaces go, so a message ending in a newline prints no
// blank line.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A finite decimal number taking the whole text (a sign, no blanks, no "inf" or "nan").
std::optional<double> parseFinite(std::string_view text) {
  // from_chars accepts a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
  // is refused.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping short of the end is a fault too, so "1.5x" is refused rather than read as 1.5.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> parseDimension(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits must fill the whole text, and a number too large for an int is an error here, before
  // the range is looked at.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > 32768) return std::nullopt;
  return value;
}

}  // namespace

void failUsage(const std::string& message) { throw ToolFailure{exitcode::kUsage, message}; }
void failFile(const std::string& message) { throw ToolFailure{exitcode::kFileFailed, message}; }

// `error` is an errno value, put into words by strerror().
void failWrite(const std::string& path, int error) {
  failFile("cannot write " + path + ": " + std::strerror(error));
}

void setToolName(const std::string& name) { messages.toolName = name; }

void printError(const std::string& message) {
  std::fprintf(stderr, "trolldyp: %s\n", oneLine(withToolName(message)).c_str());
}

void printWarning(const std::string& message) {
  std::fprintf(stderr, "trolldyp: %s\n", oneLine(withToolName("warning: " + message)).c_str());
}

std::string programMessage(const char* cp865Text) { return explainedMessage(cp865Text); }

std::optional<PlaneWindow> parseWindow(std::string_view text) {
  std::vector<double> values;
  std::size_t from = 0;
  // Each piece must be a number, so "1,,2,3" and a trailing comma fail. For the last piece the
  // length is huge, and substr() cuts it to the end of the text.
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const auto value = parseFinite(text.substr(from, comma - from));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (values.size() != 4) return std::nullopt;
  return PlaneWindow{values[0], values[1], values[2], values[3]};
}

std::optional<PixelSize> parseSize(std::string_view text) {
  // Split at the first x only: "640x350x2" leaves "350x2" as the height, which is refused.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = parseDimension(text.substr(0, x));
  const auto height = parseDimension(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PixelSize{*width, *height};
}

// Only the path's letters are lowered, so `extension` must be given in lower case, dot included. A
// path that is nothing but the extension does not match.
bool hasExtension(const std::string& path, std::string_view extension) {
  if (path.size() <= extension.size()) return false;
  const std::string_view tail = std::string_view(path).substr(path.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i]) return false;
  return true;
}

std::string exactNumber(double value) {
  char text[40];
  // 17 significant digits are enough to read back the same double.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace tools
