/*
 * Checks how a window's edges become pixel steps and sample coordinates, and how an extended value
 * becomes a 16-bit screen coordinate. Expected values are recomputed in Ext and rounded to double
 * only where the code under test should round, so most comparisons are exact. The remaining cases
 * feed in empty, mirrored, overflowing and NaN input, which must still give defined results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/extended.h"
#include "picture/pixel_steps.h"
#include "picture/screen_coordinate.h"

namespace {

using numeric::Ext;

TEST(PixelSteps, DefaultWindow) {
  const PixelSteps s = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  EXPECT_EQ(s.dx, static_cast<double>((Ext(1.12) - Ext(-2.11)) / 640));
  EXPECT_EQ(s.dy, 2.5 / 350);
  EXPECT_EQ(s.width, static_cast<double>(Ext(1.12) - Ext(-2.11)));
  EXPECT_EQ(s.height, 2.5);
  // Unlike dx, the aspect is divided from the width after it was rounded to double.
  EXPECT_EQ(s.aspect, static_cast<double>(Ext(2.5) / Ext(s.width)));
  // Doubles near 0.005 lie about 8.7e-19 apart, so this tolerance allows a difference of one unit
  // in the last place.
  EXPECT_NEAR(s.dx, 3.23 / 640, 1e-18);
  // Row 349 (k = 0) samples yMin and column 0 samples xMin exactly.
  EXPECT_EQ(rowImaginary(0, s.dy, -1.25), -1.25);
  EXPECT_EQ(columnReal(0, s.dx, -2.11), -2.11);
  EXPECT_EQ(rowImaginary(349, s.dy, -1.25), static_cast<double>(Ext(349) * Ext(s.dy) + Ext(-1.25)));
}

// The step is divided from the unrounded difference: with edges whose difference is not a
// double, rounding the difference first would give a different dx.
TEST(PixelSteps, StepComesFromTheExtendedDifference) {
  const double xMin = -2.1967401359248035;
  const double xMax = -0.0021304275212918129;
  const PixelSteps s = pixelSteps(xMin, xMax, 0, 1);
  EXPECT_EQ(s.dx, static_cast<double>((Ext(xMax) - Ext(xMin)) / 640));
  // Shows that these edges tell the two orders of rounding apart; without it the check above could
  // pass for either.
  EXPECT_NE(s.dx, static_cast<double>(Ext(static_cast<double>(Ext(xMax) - Ext(xMin))) / 640));
}

TEST(PixelSteps, DegenerateAndHugeWindowsGiveDefinedValues) {
  const PixelSteps zeroWidth = pixelSteps(0.5, 0.5, -1, 1);
  EXPECT_EQ(zeroWidth.dx, 0.0);
  // Height 2 over width 0 gives infinity, while 0 over 0 below gives NaN.
  EXPECT_TRUE(std::isinf(zeroWidth.aspect));
  const PixelSteps zeroBoth = pixelSteps(0.5, 0.5, 1, 1);
  EXPECT_EQ(zeroBoth.dy, 0.0);
  EXPECT_TRUE(std::isnan(zeroBoth.aspect));
  constexpr double big = std::numeric_limits<double>::max();
  const PixelSteps huge = pixelSteps(-big, big, -big, big);
  EXPECT_TRUE(std::isinf(huge.width));
  EXPECT_TRUE(std::isfinite(huge.dx));  // the extended difference does not overflow
  // Height and width both round to infinity, and their quotient is NaN.
  EXPECT_TRUE(std::isnan(huge.aspect));
  const PixelSteps mirrored = pixelSteps(1, -1, 1, -1);
  EXPECT_LT(mirrored.dx, 0.0);
  EXPECT_LT(mirrored.dy, 0.0);
}

TEST(ScreenCoordinate, EveryValueHasADefinedCoordinate) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Ext value;
    std::uint16_t expected;
  };
  // In-range values are cut toward zero to 32 bits and keep the low 16: 65541 gives 5, and -1.5
  // becomes -1, hence 0xFFFF.
  const Case cases[] = {
      {0.0, 0},
      {0.999, 0},
      {-0.999, 0},
      {639.99, 639},
      {349.5, 349},
      {-1.0, 0xFFFF},
      {-1.5, 0xFFFF},
      {65536.0 + 5, 5},
      {-65536.0 * 3 + 7.9, 8},  // -196600 is 8 modulo 65536
      {2147483647.9, 0xFFFF},
      {2147483648.0, kOffScreen},
      {-2147483648.9, 0x0000},
      {-2147483649.0, kOffScreen},
      {Ext(-2147483649.0) + 0.25, 0x0000},  // not a double: just inside the 32-bit range
      {1e300, kOffScreen},
      {Ext(-1e300) * 1e300 * 1e300, kOffScreen},  // beyond the doubles, not beyond extended
      {inf, kOffScreen},
      {-inf, kOffScreen},
      {nan, kOffScreen},
      {-nan, kOffScreen},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screenCoordinate(c.value), c.expected) << "value " << static_cast<double>(c.value);
  // The marker must lie beyond the last column and the last row, or a failed conversion would look
  // like a visible pixel.
  static_assert(kOffScreen > 639 && kOffScreen > 349);
}

}  // namespace
