// The row kernel against the per-point kernel: every colour of every row checked must be the
// same, for ordinary, boundary-heavy, deep and degenerate windows and for random windows on the
// boundary at several zoom depths; and a row shared by several threads, each pixel computed once.
#include <gtest/gtest.h>

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine_pictures.h"

namespace engine_test {
namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

RowColours rowKernel(const TestWindow& w, int row) {
  RowColours colours{};
  colours.fill(0xEE);
  EXPECT_TRUE(escapeRowColours(rowWindow(w), 349 - row, colours));
  return colours;
}

TEST(RowKernel, RowsMatchThePerPointKernel) {
  const TestWindow windows[] = {
      kDefaultWindow,
      kBoundaryZoom,
      kDeepWindow,
      {"deep, limit 2000", -0.3, 0.1, -0.2, 0.2, 2000},
      {"limit 1", -2.11, 1.12, -1.25, 1.25, 1},
      {"limit 2", -2.11, 1.12, -1.25, 1.25, 2},
      {"limit 15", -2.11, 1.12, -1.25, 1.25, 15},
      {"limit 16", -2.11, 1.12, -1.25, 1.25, 16},
      {"limit 0", -2.11, 1.12, -1.25, 1.25, 0},
      {"negative limit", -2.11, 1.12, -1.25, 1.25, -7},
      {"mirrored", 1.12, -2.11, 1.25, -1.25, 320},
      {"zero width", 0.3, 0.3, -1.0, 1.0, 320},
      {"zero height", -2.0, 1.0, 0.5, 0.5, 320},
      {"huge", -1e300, 1e300, -1e300, 1e300, 320},
      {"beyond the double range", -kBig, kBig, -kBig, kBig, 320},
      {"infinite", -kInf, kInf, -kInf, kInf, 320},
      {"NaN", kNaN, kNaN, kNaN, kNaN, 320},
      {"tiny steps", -0.75, -0.75 + 1e-300, 0.1, 0.1 + 1e-300, 320},
  };
  for (const TestWindow& w : windows) {
    SCOPED_TRACE(w.name);
    for (int row : {0, 1, 117, 174, 175, 348, 349})
      EXPECT_EQ(rowKernel(w, row), perPointRow(w, row)) << "row " << row;
  }
}

// Random windows around points near the boundary (escape counts between 40 and the limit), from
// a width of 10⁻² down to a few units in the last place of the centre.
TEST(RowKernel, RandomBoundaryWindowsAtSeveralDepthsMatchThePerPointKernel) {
  std::mt19937_64 random(20240610);
  std::uniform_real_distribution<double> re(-2.0, 0.5);
  std::uniform_real_distribution<double> im(-1.2, 1.2);
  std::uniform_int_distribution<int> rowOf(0, 349);
  constexpr std::int16_t kLimit = 1000;
  long long pixels = 0;
  for (double width : {1e-2, 1e-5, 1e-8, 1e-11, 1e-14}) {
    for (int found = 0; found < 5;) {
      const double cr = re(random);
      const double ci = im(random);
      const int n = escapeCount(cr, ci, kLimit);
      if (n < 40 || n >= kLimit) continue;
      ++found;
      const TestWindow w{"random",         cr - width / 2,   cr + width / 2,
                         ci - width * 0.3, ci + width * 0.3, kLimit};
      for (int i = 0; i < 2; ++i) {
        const int row = rowOf(random);
        ASSERT_EQ(rowKernel(w, row), perPointRow(w, row))
            << "width " << width << " centre " << cr << " " << ci << " row " << row;
        pixels += 640;
      }
    }
  }
  EXPECT_EQ(pixels, 5 * 5 * 2 * 640);
}

#if defined(__x86_64__) || defined(__i386__)
// The row is computed at extended precision, rounding to nearest, whatever the caller set, and
// the caller's setting comes back afterwards.
TEST(RowKernel, CallersPrecisionControlNeitherChangesTheRowNorIsLost) {
  const RowColours expected = perPointRow(kBoundaryZoom, 100);
  fpu_control_t saved = 0;
  _FPU_GETCW(saved);
  const fpu_control_t doubleTowardZero =
      (_FPU_DEFAULT & ~_FPU_EXTENDED & ~_FPU_RC_ZERO) | _FPU_DOUBLE | _FPU_RC_ZERO;
  fpu_control_t set = doubleTowardZero;
  _FPU_SETCW(set);
  RowColours colours{};
  const bool complete = escapeRowColours(rowWindow(kBoundaryZoom), 349 - 100, colours);
  fpu_control_t after = 0;
  _FPU_GETCW(after);
  _FPU_SETCW(saved);
  EXPECT_TRUE(complete);
  EXPECT_EQ(after, doubleTowardZero);
  EXPECT_EQ(colours, expected);
}

#endif

// The same for the rounding of doubles (MXCSR on x86, FPCR on arm64): the caller's rounding toward
// zero neither changes the row nor is lost.
TEST(RowKernel, CallersRoundingModeNeitherChangesTheRowNorIsLost) {
  const RowColours expected = perPointRow(kBoundaryZoom, 100);
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  RowColours colours{};
  const bool complete = escapeRowColours(rowWindow(kBoundaryZoom), 349 - 100, colours);
  const int after = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_TRUE(complete);
  EXPECT_EQ(after, FE_TOWARDZERO);
  EXPECT_EQ(colours, expected);
}

TEST(RowKernel, CancelledRowIsAbandoned) {
  std::atomic<bool> cancel{false};
  RowColours colours{};
  EXPECT_TRUE(escapeRowColours(rowWindow(kBoundaryZoom), 10, colours, &cancel));
  EXPECT_EQ(colours, perPointRow(kBoundaryZoom, 349 - 10));
  cancel = true;
  EXPECT_FALSE(escapeRowColours(rowWindow(kBoundaryZoom), 10, colours, &cancel));
}

// A thread joining a shared row computes exactly the pixels from the row's counter on, and
// leaves the others as they were.
TEST(RowKernel, SharedRowComputesOnlyThePixelsNotTakenYet) {
  struct Case {
    int nextPixel;
    int stored;
  };
  const Case cases[] = {{0, 640}, {1, 639}, {3, 637}, {4, 636},
                        {637, 3}, {639, 1}, {640, 0}, {700, 0}};
  for (const TestWindow& w : {kBoundaryZoom, TestWindow{"limit 0", -2.11, 1.12, -1.25, 1.25, 0}}) {
    const RowColours expected = perPointRow(w, 200);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", from pixel " + std::to_string(c.nextPixel));
      std::atomic<int> nextPixel{c.nextPixel};
      RowColours colours{};
      colours.fill(0xEE);
      EXPECT_EQ(escapeRowShare(rowWindow(w), 349 - 200, colours, nextPixel), c.stored);
      EXPECT_GE(nextPixel.load(), 640);
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(colours[x], x < c.nextPixel ? 0xEE : expected[x]) << "pixel " << x;
    }
  }
}

TEST(RowKernel, CancelledSharedRowReportsIt) {
  std::atomic<bool> cancel{true};
  std::atomic<int> nextPixel{0};
  RowColours colours{};
  EXPECT_EQ(escapeRowShare(rowWindow(kBoundaryZoom), 10, colours, nextPixel, &cancel), -1);
  EXPECT_LT(nextPixel.load(), 640);
}

// Threads started together on the same rows: between them every pixel is stored once, and the
// row is the per-point kernel's.
TEST(RowKernelThreaded, ThreadsSharingARowStoreEveryPixelOnce) {
  constexpr int kThreads = 4;
  for (const TestWindow& w : {kBoundaryZoom, kDeepWindow}) {
    for (int row : {0, 175, 349}) {
      SCOPED_TRACE(std::string(w.name) + ", row " + std::to_string(row));
      std::atomic<int> nextPixel{0};
      std::atomic<bool> go{false};
      RowColours colours{};
      int stored[kThreads] = {};
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
          while (!go.load()) std::this_thread::yield();
          stored[t] = escapeRowShare(rowWindow(w), 349 - row, colours, nextPixel);
        });
      go = true;
      for (std::thread& thread : threads) thread.join();
      EXPECT_EQ(stored[0] + stored[1] + stored[2] + stored[3], 640);
      EXPECT_EQ(colours, perPointRow(w, row));
    }
  }
}

}  // namespace
}  // namespace engine_test
