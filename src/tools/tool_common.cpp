#include "tools/tool_common.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp865.h"

namespace tools {

namespace {

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A finite decimal number taking the whole text (a sign, no blanks, no "inf" or "nan").
std::optional<double> parseFinite(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> parseDimension(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > 32768) return std::nullopt;
  return value;
}

}  // namespace

void failUsage(const std::string& message) { throw ToolFailure{exitcode::kUsage, message}; }
void failFile(const std::string& message) { throw ToolFailure{exitcode::kFileFailed, message}; }

void printError(const std::string& message) {
  std::fprintf(stderr, "trolldyp: %s\n", oneLine(message).c_str());
}

void printWarning(const std::string& message) {
  std::fprintf(stderr, "trolldyp: warning: %s\n", oneLine(message).c_str());
}

std::string programMessage(const char* cp865Text) { return cp865::toUtf8(cp865Text); }

std::optional<PlaneWindow> parseWindow(std::string_view text) {
  std::vector<double> values;
  std::size_t from = 0;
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
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = parseDimension(text.substr(0, x));
  const auto height = parseDimension(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PixelSize{*width, *height};
}

bool hasExtension(const std::string& path, std::string_view extension) {
  if (path.size() <= extension.size()) return false;
  const std::string_view tail = std::string_view(path).substr(path.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i]) return false;
  return true;
}

std::string exactNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

TempOutput::TempOutput(std::string finalPath) : final_(std::move(finalPath)) {
  const std::size_t slash = final_.rfind('/');
  const std::string name = slash == std::string::npos ? final_ : final_.substr(slash + 1);
  if (name.empty()) failFile("cannot write " + final_ + ": not a file name");
  std::string pattern = folderOf(final_) + "/." + name + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) failFile("cannot write " + final_ + ": " + std::strerror(errno));
  temp_ = pattern;
}

TempOutput::~TempOutput() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temp_.c_str());
}

int TempOutput::releaseFd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void TempOutput::commit() {
  if (fd_ >= 0) {
    const bool synced = ::fsync(fd_) == 0 || errno == EINVAL;
    const int error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) failFile("cannot write " + final_ + ": " + std::strerror(error));
  }
  // mkostemp made the file private; the output gets the permissions of any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp_.c_str(), 0666 & ~mask);
  if (::rename(temp_.c_str(), final_.c_str()) != 0)
    failFile("cannot write " + final_ + ": " + std::strerror(errno));
  committed_ = true;
}

}  // namespace tools
