// The conversion of a computed plane position to a 16-bit screen coordinate, defined for every
// value: toward zero to an integer, whose low 16 bits are the coordinate. NaN, the infinities and
// values whose integer part lies outside the 32-bit range give kOffScreen, which lies beyond both
// 639 and 349, so every plot and pixel read drops it.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kOffScreen = 0x8000;

constexpr std::uint16_t screenCoordinate(long double value) {
  // The comparisons are false for NaN. Inside the bounds the truncation is exact and fits the
  // 32-bit range, so the conversion below never meets a value it cannot represent.
  if (!(value > -2147483649.0L && value < 2147483648.0L)) return kOffScreen;
  const auto whole = static_cast<std::int32_t>(value);
  return static_cast<std::uint16_t>(whole);  // the low 16 bits (modular conversion)
}
