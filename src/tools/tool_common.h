// What the four tools share: the one-line messages on standard error, the failure that ends a
// tool, and the parsing of option values. Their output files are written whole or not at all by
// host::WholeFile (host/whole_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/exit_codes.h"

namespace tools {

// Ends a tool: caught by the dispatch, which prints the message and returns the code.
struct ToolFailure {
  int code = exitcode::kFileFailed;
  std::string message;
};

[[noreturn]] void failUsage(const std::string& message);
[[noreturn]] void failFile(const std::string& message);
// "cannot write PATH: the host's reason for error number `error`", as a file failure.
[[noreturn]] void failWrite(const std::string& path, int error);

// The tool that runs, named in its messages ("render"; empty before a tool runs).
void setToolName(const std::string& name);

// "trolldyp: TOOL: message" on standard error, one line (a message that starts with the tool's
// name already gets it once).
void printError(const std::string& message);
// "trolldyp: TOOL: warning: message" on standard error, one line.
void printWarning(const std::string& message);

// The program's own message (code page 865) for standard error: English, with the program's words
// in parentheses (tools/program_words.h).
std::string programMessage(const char* cp865Text);

// A window "X1,X2,Y1,Y2" of four finite numbers.
struct PlaneWindow {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
std::optional<PlaneWindow> parseWindow(std::string_view text);

// A size "WxH" with both parts in 1..32768.
struct PixelSize {
  int width = 0, height = 0;
};
std::optional<PixelSize> parseSize(std::string_view text);

// True when the path ends in this extension (".png", ".tdp"), whatever the case.
bool hasExtension(const std::string& path, std::string_view extension);

// A number with 17 significant digits, which reads back as exactly the same double.
std::string exactNumber(double value);

}  // namespace tools
