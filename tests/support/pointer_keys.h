// The keystroke words (scan code high byte, character low byte, standard US keyboard) that the
// pointer gestures are expected to type, for the tests of the gesture planner and of the
// frontends' pointers. They are written out here, apart from the key catalogue the planner takes
// them from, so that the tests check the catalogue too.
#pragma once

#include <cstdint>

namespace pointertest {

inline constexpr std::uint16_t kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyUp = 0x4800,
                               kKeyDown = 0x5000, kKeyHome = 0x4700, kKeyEnd = 0x4F00,
                               kKeyPgUp = 0x4900, kKeyPgDn = 0x5100;
// The zoom window's large moves: Ctrl+Up, Ctrl+keypad minus, Ctrl+keypad 5, Ctrl+keypad plus.
inline constexpr std::uint16_t kKeyLargeUp = 0x8D00, kKeyLargeLeft = 0x8E00,
                               kKeyLargeRight = 0x8F00, kKeyLargeDown = 0x9000;
inline constexpr std::uint16_t kKeyPlus = 0x0D2B, kKeyMinus = 0x0C2D, kKeyEnter = 0x1C0D,
                               kKeyEsc = 0x011B;

}  // namespace pointertest
