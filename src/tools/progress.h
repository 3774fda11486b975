// The tools' progress line on standard error (rows or frames done, percent, time elapsed and left,
// updated in place) when standard error is a terminal and the tool is not quiet; and Ctrl-C,
// which asks the tool to stop after the row or frame it computes.
#pragma once

#include <chrono>

namespace tools {

// The time left at `elapsed` seconds into a run that started with `first` of `total` done (the
// rows of a resumed picture) and has `done` now: what is left, at this run's own pace. Negative
// while this run has done nothing yet.
double secondsLeft(double elapsed, int done, int first, int total);

class ProgressLine {
 public:
  // `unit` names what is counted ("rows", "frames"); `first` were done before this run.
  ProgressLine(int total, bool quiet, const char* unit = "rows", int first = 0);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` of the total are complete (shown at most a few times a second).
  void update(int done);
  // The line is left, ended, so that messages after it start on a line of their own.
  void end();

 private:
  void show(int done);

  int total_;
  const char* unit_;
  int first_;
  bool shown_;
  bool ended_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
};

// While it lives, Ctrl-C (SIGINT) only raises a flag; the handler before it comes back after.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  static bool raised();
};

}  // namespace tools
