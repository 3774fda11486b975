#include "picture/escape_iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reference_mandelbrot.h"

namespace {

TEST(EscapeColourOfCount, MapsCountsToColours) {
  struct Case {
    std::int16_t n, maxIter;
    int colour;
  };
  const Case cases[] = {
      {1, 320, 1},   {14, 320, 14}, {15, 320, 15}, {16, 320, 1},  {29, 320, 14},
      {30, 320, 15}, {31, 320, 1},  {319, 320, 4}, {320, 320, 0}, {0, 0, 0},
      {0, -5, 0},    {1, 1, 0},     {15, 15, 0},   {15, 16, 15},  {32767, 32767, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(escapeColourOfCount(c.n, c.maxIter), c.colour)
        << "n " << c.n << " maxIter " << c.maxIter;
}

// A point on the real axis just above 1/4 whose escape count under the reference is exactly n.
double realPointWithCount(int n) {
  for (double c = 0.2501; c < 2.0; c += 1e-5)
    if (reference::count(c, 0.0, 1000) == n) return c;
  ADD_FAILURE() << "no point with count " << n;
  return 0.0;
}

TEST(EscapeColour, CountsAndColoursOfSinglePoints) {
  for (int n : {1, 2, 14, 15, 16, 30, 31, 100}) {
    const double c = realPointWithCount(n);
    EXPECT_EQ(escapeCount(c, 0.0, 320), n) << "c " << c;
    EXPECT_EQ(escapeColour(c, 0.0, 320), (n - 1) % 15 + 1) << "n " << n;
  }
}

TEST(EscapeColour, EscapeOnTheLastAllowedStepIsColourZero) {
  const double c = realPointWithCount(15);
  EXPECT_EQ(escapeColour(c, 0.0, 15), 0);
  EXPECT_EQ(escapeColour(c, 0.0, 16), 15);
  EXPECT_EQ(escapeCount(c, 0.0, 15), 15);
}

TEST(EscapeColour, PointsInsideTheSetAndIterationLimitsAtOrBelowOne) {
  EXPECT_EQ(escapeCount(0.0, 0.0, 320), 320);
  EXPECT_EQ(escapeColour(0.0, 0.0, 320), 0);
  EXPECT_EQ(escapeColour(-1.0, 0.0, 320), 0);
  for (std::int16_t maxIter : {0, -1, -32768}) {
    EXPECT_EQ(escapeCount(3.0, 3.0, maxIter), 0);
    EXPECT_EQ(escapeColour(3.0, 3.0, maxIter), 0);
  }
  EXPECT_EQ(escapeColour(3.0, 3.0, 1), 0);  // escapes at step 1 = maxIter
  EXPECT_EQ(escapeColour(0.0, 0.0, 1), 0);
}

TEST(EscapeColour, PointOutsideRadiusTwoStillTakesOneStep) {
  EXPECT_EQ(escapeCount(2.0, 0.0, 320), 1);
  EXPECT_EQ(escapeColour(2.0, 0.0, 2), 1);
  EXPECT_EQ(escapeColour(-1.5, 1.5, 320), 1);
}

// Values beyond the double range and NaN give defined results: an overflowing step makes m
// infinite and escapes, a NaN never escapes and runs to the limit.
TEST(EscapeColour, OverflowAndNaN) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double big = std::numeric_limits<double>::max();
  EXPECT_EQ(escapeCount(big, big, 320), 1);
  EXPECT_EQ(escapeCount(1e200, -1e200, 320), 1);
  EXPECT_EQ(escapeCount(-inf, 0.0, 320), 320);  // (-inf)² + (-inf) is NaN
  EXPECT_EQ(escapeCount(nan, 0.0, 320), 320);
  EXPECT_EQ(escapeColour(nan, nan, 320), 0);
  EXPECT_EQ(escapeColour(inf, -inf, 320), reference::colour(inf, -inf, 320));
}

// Points where double rounding after extended steps decides the count: agreement with the
// independent formulation over a patch of the boundary.
TEST(EscapeColour, AgreesWithTheIndependentComputationNearTheBoundary) {
  int mismatches = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 50; ++j) {
      const double cr = -0.7454 + i * 4.1e-6;
      const double ci = 0.1126 + j * 1.3e-5;
      if (escapeCount(cr, ci, 2000) != reference::count(cr, ci, 2000)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
