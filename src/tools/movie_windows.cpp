/*
 * Translates between windows and their lines of text, in both directions. Reading goes through
 * readPathFile, which hands each line that is neither blank nor a '#' line to parsePathLine and
 * ends with a failure at the first bad one, so a caller gets the whole path or nothing. Writing
 * goes through WindowsFile, which formats each frame with windowLine and appends it to a stream
 * belonging to its whole-file writer. There the order is add() for the frames, then finish(), then
 * commit().
 */
#include "tools/movie_windows.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace tools {

namespace {

// Path files are short; a larger file is not one.
constexpr std::size_t kMostPathFileBytes = std::size_t{16} << 20;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

// Splits the line at its commas and keeps the first four fields apart from the fifth, because
// parseWindow takes only the four numbers. "0, 1, 2, 3, 500" gives numbers "0,1,2,3" and limitText
// "500".
std::optional<PathWindow> parsePathLine(std::string_view line, std::string& why) {
  std::string numbers;
  int fields = 1;
  std::size_t from = 0;
  std::string_view limitText;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    // Without a further comma the length is npos - from, which substr cuts to the rest of the
    // line. A comma at the very end still opens an empty field, so "0,1,2,3," counts five and
    // fails at the limit.
    const std::string_view field = trimmed(line.substr(from, comma - from));
    if (fields <= 4) numbers += (fields > 1 ? "," : "") + std::string(field);
    if (fields == 5) limitText = field;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
    ++fields;
  }
  if (fields != 4 && fields != 5) {
    why = "not four or five numbers X1,X2,Y1,Y2[,LIMIT]";
    return std::nullopt;
  }
  const auto window = parseWindow(numbers);
  if (!window) {
    why = "X1,X2,Y1,Y2 are not four finite numbers";
    return std::nullopt;
  }
  PathWindow result{*window, std::nullopt};
  if (fields == 5) {
    int limit = 0;
    const auto [end, error] =
        std::from_chars(limitText.data(), limitText.data() + limitText.size(), limit);
    // The end must be checked as well as the error: from_chars stops quietly at the first
    // character it cannot use, so "500x" would otherwise pass as 500.
    if (limitText.empty() || error != std::errc() || end != limitText.data() + limitText.size() ||
        limit < 1 || limit > 32767) {
      why = "the limit is not a whole number 1..32767";
      return std::nullopt;
    }
    result.maxIter = limit;
  }
  const std::string fault = movieWindowFault(result.window);
  if (!fault.empty()) {
    why = "the window has " + fault;
    return std::nullopt;
  }
  return result;
}

std::vector<PathWindow> readPathFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) failFile("cannot read " + path + ": " + std::strerror(errno));
  std::vector<PathWindow> windows;
  std::string line;
  std::size_t bytes = 0;
  // Skipped lines are counted too, so that the number in a message is the line's real place in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    bytes += line.size() + 1;
    if (bytes > kMostPathFileBytes) failFile(path + ": larger than 16 MiB, not a path file");
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    std::string why;
    const auto window = parsePathLine(text, why);
    if (!window) failFile(path + " line " + std::to_string(number) + ": " + why);
    windows.push_back(*window);
  }
  // getline ends the loop at the end of the file and on a read error alike; without this test a
  // path cut short by an error would pass as complete.
  if (in.bad()) failFile("cannot read " + path);
  return windows;
}

std::string windowLine(const PlaneWindow& w, int maxIter) {
  return exactNumber(w.xMin) + "," + exactNumber(w.xMax) + "," + exactNumber(w.yMin) + "," +
         exactNumber(w.yMax) + "," + std::to_string(maxIter);
}

WindowsFile::WindowsFile(const std::string& path) : output_(host::Folder(), path) {
  if (!output_.started()) failWrite(path, output_.error());
  // Borrowed from output_, which is why there is no fclose here.
  file_ = output_.stream();
  if (!file_) failWrite(path, output_.error());
}

void WindowsFile::add(const MovieFrame& frame) {
  const std::string line = windowLine(frame.window, frame.maxIter) + "\n";
  if (std::fputs(line.c_str(), file_) < 0) failWrite(output_.path(), errno);
}

void WindowsFile::finish() {
  if (!output_.finish()) failWrite(output_.path(), output_.error());
}

void WindowsFile::commit() {
  if (!output_.commit()) failWrite(output_.path(), output_.error());
}

}  // namespace tools
