/*
 * Keeps a progress line on standard error and turns SIGINT into a flag that loops can poll.
 * ProgressLine takes its pace from the time of construction, and end() closes the line once,
 * whether called directly or by the destructor. The flag and the saved handler are file-wide, with
 * room for one InterruptRequest at a time.
 */
#include "tools/progress.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

namespace tools {

namespace {

constexpr auto kShowEvery = std::chrono::milliseconds(200);

volatile std::sig_atomic_t interruptFlag = 0;
struct sigaction previousAction {};

void onInterrupt(int) { interruptFlag = 1; }

std::string clockText(double seconds) {
  // Rounded to whole seconds first: 59.6 shows as 1:00, and 3725 as 1:02:05.
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

double secondsLeft(double elapsed, int done, int first, int total) {
  // With 100 of 350 rows done before and 150 now, 10 seconds bought 50 rows, so the 200 left take
  // 40.
  const int doneHere = done - first;
  if (doneHere <= 0) return -1;
  return elapsed * (total - done) / doneHere;
}

ProgressLine::ProgressLine(int total, bool quiet, const char* unit, int first)
    : total_(total),
      unit_(unit),
      first_(first),
      shown_(!quiet && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { end(); }

void ProgressLine::update(int done) {
  if (!shown_ || ended_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last row passes regardless of the interval, so the line ends at 100%.
  if (done < total_ && now - last_ < kShowEvery) return;
  last_ = now;
  show(done);
}

void ProgressLine::show(int done) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double seconds = secondsLeft(elapsed, done, first_, total_);
  const std::string left = seconds < 0 ? "--:--" : clockText(seconds);
  // The carriage return redraws in place, and the closing escape erases what a longer line left
  // behind.
  std::fprintf(stderr, "\r%s %d/%d %5.1f%%  elapsed %s  left %s\x1b[K", unit_, done, total_,
               100.0 * done / total_, clockText(elapsed).c_str(), left.c_str());
  std::fflush(stderr);
}

void ProgressLine::end() {
  if (!shown_ || ended_) return;
  ended_ = true;
  std::fputc('\n', stderr);
}

InterruptRequest::InterruptRequest() {
  // Cleared before the handler is installed, so that no earlier interrupt stops this run.
  interruptFlag = 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousAction);
}

InterruptRequest::~InterruptRequest() { sigaction(SIGINT, &previousAction, nullptr); }

bool InterruptRequest::raised() { return interruptFlag != 0; }

}  // namespace tools
