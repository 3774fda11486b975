// The EGA's blink timing: the adapter divides its 60 Hz vertical refresh, toggling the text cursor
// every 16 frames (about 267 ms) and characters with attribute bit 7 every 32 frames (about
// 533 ms), both counted from the same start.
#pragma once

#include <chrono>

#include "frontend/render/frame.h"

namespace frontend {

class BlinkClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BlinkClock(Clock::time_point start = Clock::now()) : start_(start) {}

  render::Phase phase(Clock::time_point now) const {
    const long long toggles = cursorToggles(now);
    return render::Phase{.blinkVisible = (toggles / 2) % 2 == 0, .cursorVisible = toggles % 2 == 0};
  }

  // The first moment after `now` at which the cursor (and every second time the blinking
  // characters) toggles; rounded up, so that phase() there already gives the new phase.
  Clock::time_point nextToggle(Clock::time_point now) const {
    return start_ + std::chrono::ceil<Clock::duration>(kCursorPeriod * (cursorToggles(now) + 1));
  }

 private:
  // 16 frames of 60 Hz.
  static constexpr std::chrono::duration<long long, std::ratio<16, 60>> kCursorPeriod{1};

  long long cursorToggles(Clock::time_point now) const {
    if (now < start_) return 0;
    return std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<16, 60>>>(now -
                                                                                            start_)
        .count();
  }

  Clock::time_point start_;
};

}  // namespace frontend
