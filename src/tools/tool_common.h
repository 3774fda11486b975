// What the four tools share: the one-line messages on standard error, the
// failure that ends a tool, the parsing of option values, and output files that are written to a
// temporary name beside their final one and take that name only when complete.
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

// "trolldyp: message" on standard error, one line.
void printError(const std::string& message);
// "trolldyp: warning: message" on standard error, one line.
void printWarning(const std::string& message);

// The program's own message (code page 865) as UTF-8 for standard error and JSON.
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

// An output file under construction: a temporary file in the final file's folder, renamed to the
// final name by commit(). Destroyed without commit(), the temporary file is removed, so a failed
// or interrupted write leaves an older file of the final name untouched.
class TempOutput {
 public:
  explicit TempOutput(std::string finalPath);  // throws ToolFailure when it cannot be created
  ~TempOutput();
  TempOutput(const TempOutput&) = delete;
  TempOutput& operator=(const TempOutput&) = delete;

  const std::string& tempPath() const { return temp_; }
  const std::string& finalPath() const { return final_; }
  // The open descriptor of the temporary file (closed by commit() or the destructor).
  int fd() const { return fd_; }
  // Gives up the descriptor to a writer that closes it itself.
  int releaseFd();
  // Flushes the data to disk, closes and renames. Throws ToolFailure when that fails.
  void commit();

 private:
  std::string final_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
};

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace tools
