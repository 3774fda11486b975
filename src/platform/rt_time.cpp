// The run-time library's clock() and delay().
#include <chrono>

#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {

// clock(): 18.2 ticks a second since the machine booted (the timer interrupt's rate), or the
// value a test froze it at.
std::int32_t clock() {
  const pc::ClockState& clock = pc::machine().clock;
  if (clock.fixedTicks) return *clock.fixedTicks;
  const auto elapsed = std::chrono::steady_clock::now() - clock.start;
  const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // 18.2 ticks a second = 182 ticks per 10,000 ms, in integers so that no rounding drifts.
  return static_cast<std::int32_t>(ms * 182 / 10000);
}

// delay(): the frontend decides how long a pause really lasts.
void delayMs(std::uint32_t ms) {
  pc::Machine& m = pc::machine();
  if (m.host) m.host->pause(ms);
}

}  // namespace rt
