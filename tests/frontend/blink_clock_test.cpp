// The window's blink timing: the cursor toggles every 16 frames of 60 Hz, blinking characters
// every 32, both from the same start.

#include "frontend/common/blink_clock.h"

#include <gtest/gtest.h>

namespace {

using frontend::BlinkClock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(BlinkClock, CursorAndCharactersToggleAtTheEgaRates) {
  const BlinkClock::Clock::time_point start{std::chrono::seconds(100)};
  const BlinkClock blink(start);
  struct Case {
    int ms;
    bool cursorVisible;
    bool blinkVisible;
  };
  // 16 frames last 266.7 ms.
  for (const Case c :
       {Case{0, true, true}, Case{266, true, true}, Case{267, false, true}, Case{533, false, true},
        Case{534, true, false}, Case{799, true, false}, Case{801, false, false},
        Case{1066, false, false}, Case{1067, true, true}, Case{-5, true, true}}) {
    const render::Phase phase = blink.phase(start + milliseconds(c.ms));
    EXPECT_EQ(phase.cursorVisible, c.cursorVisible) << c.ms << " ms";
    EXPECT_EQ(phase.blinkVisible, c.blinkVisible) << c.ms << " ms";
  }
}

TEST(BlinkClock, NextToggleIsTheNextMultipleOfSixteenFrames) {
  const BlinkClock::Clock::time_point start{std::chrono::seconds(100)};
  const BlinkClock blink(start);
  EXPECT_EQ(blink.nextToggle(start), start + nanoseconds(266'666'667));
  EXPECT_EQ(blink.nextToggle(start + milliseconds(266)), start + nanoseconds(266'666'667));
  EXPECT_EQ(blink.nextToggle(start + milliseconds(267)), start + nanoseconds(533'333'334));
  // At the moment of a toggle the new phase shows, and the next toggle lies ahead.
  const auto toggle = blink.nextToggle(start);
  EXPECT_FALSE(blink.phase(toggle).cursorVisible);
  EXPECT_EQ(blink.nextToggle(toggle), start + nanoseconds(533'333'334));
}

}  // namespace
