// The conversion of a computed plane position to a 16-bit screen coordinate, defined for every
// value: toward zero to an integer, whose low 16 bits are the coordinate. NaN, the infinities and
// values whose integer part lies outside the 32-bit range give kOffScreen, which lies beyond both
// 639 and 349, so every plot and pixel read drops it.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

inline constexpr std::uint16_t kOffScreen = 0x8000;

inline std::uint16_t screenCoordinate(numeric::Ext value) {
  // The truncation is defined for every value (NaN and values beyond 64 bits give INT64_MIN,
  // which lies outside the 32-bit range too).
  const std::int64_t whole = value.truncated();
  if (whole < INT32_MIN || whole > INT32_MAX) return kOffScreen;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(whole));  // the low 16 bits
}
