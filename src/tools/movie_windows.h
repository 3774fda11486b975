// The windows of a movie as text, one window a line: "X1,X2,Y1,Y2" with an optional fifth number,
// the iteration limit. A path file (--path) is read in this form, with blank lines and lines
// starting with '#' ignored; the window list of the frames (--windows) is written in it, every
// number with 17 significant digits, so that it reads back as exactly the same doubles (and
// `trolldyp render --window X1,X2,Y1,Y2 --max-iter LIMIT` of a line computes that frame).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/whole_file.h"
#include "tools/movie_plan.h"
#include "tools/tool_common.h"

namespace tools {

// The windows of a path file. A line that is not a window, or a window that cannot be a movie's,
// throws ToolFailure (exit code 1) naming the file and the line.
std::vector<PathWindow> readPathFile(const std::string& path);

// One line of a path file: the window, or nothing with `why` set.
std::optional<PathWindow> parsePathLine(std::string_view line, std::string& why);

// The line of a frame: "X1,X2,Y1,Y2,LIMIT", without a line break.
std::string windowLine(const PlaneWindow& window, int maxIter);

// The window list of a movie's frames, written as the frames are planned; it takes its name at
// commit(), with the movie.
class WindowsFile {
 public:
  explicit WindowsFile(const std::string& path);  // throws ToolFailure
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  void add(const MovieFrame& frame);  // throws ToolFailure
  // Completes the file under its temporary name; throws ToolFailure.
  void finish();
  void commit();

 private:
  host::WholeFile output_;
  std::FILE* file_ = nullptr;
};

}  // namespace tools
