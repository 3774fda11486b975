// Exact cycle detection: with it on and off the counts are the same, on windows where it ends
// nearly every pixel (the deep picture), some (the default window at 2000), none (outside the set),
// and for points whose orbit repeats only after a long transient.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_pictures.h"
#include "picture/kernel_choice.h"

namespace engine_test {
namespace {

// Screen row `row` by the full loop, every step taken.
RowColours fullLoopRow(const TestWindow& w, int row) {
  const RowWindow rw = rowWindow(w);
  const double ci = rowImaginary(349 - row, rw.dy, rw.yMin);
  RowColours colours{};
  for (int x = 0; x < 640; ++x)
    colours[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCountFull(columnReal(x, rw.dx, rw.xMin), ci, rw.maxIter), rw.maxIter));
  return colours;
}

RowColours perPointCyclesRow(const TestWindow& w, int row) {
  const RowWindow rw = rowWindow(w);
  const double ci = rowImaginary(349 - row, rw.dy, rw.yMin);
  RowColours colours{};
  for (int x = 0; x < 640; ++x)
    colours[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCount(columnReal(x, rw.dx, rw.xMin), ci, rw.maxIter, true), rw.maxIter));
  return colours;
}

RowColours rowWith(const TestWindow& w, int row, const KernelSettings& settings,
                   KernelStats* stats = nullptr) {
  RowColours colours{};
  colours.fill(0xEE);
  escapeRowWith(rowWindow(w), 349 - row, colours, settings, stats);
  return colours;
}

struct CycleCase {
  TestWindow window;
  std::vector<int> rows;
  double leastShareCycled;  // of the pixels of those rows
  double mostShareCycled;
};

TEST(CycleDetection, CountsEqualTheFullLoopWhereverItEndsPixels) {
  const CycleCase cases[] = {
      {{"deep picture", -0.3, 0.1, -0.2, 0.2, 32767}, {0, 174, 349}, 0.99, 1.0},
      {{"default window at 2000", -2.11, 1.12, -1.25, 1.25, 2000},
       {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 275, 300, 325, 349},
       0.05,
       0.6},
      {{"outside the set", 0.5, 1.5, 0.5, 1.5, 320}, {0, 175, 349}, 0.0, 0.0},
      {kBoundaryZoom, {0, 175, 349}, 0.0, 1.0},
  };
  for (const CycleCase& c : cases) {
    KernelStats stats;
    for (int row : c.rows) {
      SCOPED_TRACE(std::string(c.window.name) + ", row " + std::to_string(row));
      const RowColours full = fullLoopRow(c.window, row);
      EXPECT_EQ(perPointCyclesRow(c.window, row), full);
      EXPECT_EQ(rowWith(c.window, row, {.kind = KernelKind::X87, .cycles = true}, &stats), full);
      EXPECT_EQ(rowWith(c.window, row, {.kind = KernelKind::X87, .cycles = false}), full);
    }
    SCOPED_TRACE(c.window.name);
    const double share = static_cast<double>(stats.cycled) / static_cast<double>(stats.pixels);
    EXPECT_GE(share, c.leastShareCycled);
    EXPECT_LE(share, c.mostShareCycled);
    EXPECT_EQ(stats.pixels, static_cast<long long>(c.rows.size()) * 640);
  }
}

// Points inside the set close to its boundary creep towards their attracting cycle, so the pair
// repeats bit for bit only after a thousand to sixteen thousand steps; every pixel of a window of
// zero width and height is that point.
TEST(CycleDetection, OrbitsRepeatingAfterALongTransientKeepTheirCount) {
  struct Transient {
    double cr, ci;
    std::int16_t maxIter;
  };
  const Transient points[] = {{0.3, 0.5, 32767},
                              {-0.76, 0.01, 32767},
                              {-0.74, 0.05, 32767},
                              {-1.3119541236695336, 0.058319123115058602, 32767},
                              {-0.74, 0.05, 8000}};
  for (const Transient& p : points) {
    SCOPED_TRACE("c = " + std::to_string(p.cr) + " + " + std::to_string(p.ci) + "i");
    const std::int16_t full = escapeCountFull(p.cr, p.ci, p.maxIter);
    EXPECT_EQ(escapeCount(p.cr, p.ci, p.maxIter, true), full);
    const TestWindow w{"one point", p.cr, p.cr, p.ci, p.ci, p.maxIter};
    KernelStats stats;
    const RowColours colours = rowWith(w, 349, {.kind = KernelKind::X87, .cycles = true}, &stats);
    RowColours expected{};
    expected.fill(static_cast<std::uint8_t>(escapeColourOfCount(full, p.maxIter)));
    EXPECT_EQ(colours, expected);
    if (p.maxIter == 32767) {
      ASSERT_EQ(full, p.maxIter);
      // Every pixel ended by its cycle, found only after a long run of steps.
      EXPECT_EQ(stats.cycled, 640);
      EXPECT_GT(stats.iterations, 640LL * 1000);
      EXPECT_LT(stats.iterationsSaved, 640LL * (p.maxIter - 1000));
    }
  }
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// The environment is read once, at the first use, so each reading runs in a fresh process.
TEST(KernelSettingsDeathTest, EnvironmentSwitchesCycleDetectionAndChoosesTheKernel) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("TROLLDYP_CYCLES", "0", 1);
        std::exit(kernelSettings().cycles ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        unsetenv("TROLLDYP_CYCLES");
        setenv("TROLLDYP_KERNEL", "portable", 1);
        const KernelSettings s = kernelSettings();
        std::exit(s.cycles && s.kind == KernelKind::Portable ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // A kernel this build or processor lacks: the best there is, with a line on standard error.
  for (KernelKind kind : allKernels()) {
    if (kernelAvailable(kind)) continue;
    EXPECT_EXIT(
        {
          setenv("TROLLDYP_KERNEL", kernelName(kind), 1);
          std::exit(kernelSettings().kind == bestKernel() ? 0 : 1);
        },
        testing::ExitedWithCode(0), std::string("has no ") + kernelName(kind));
  }
  EXPECT_EXIT(
      {
        setenv("TROLLDYP_KERNEL", "vax", 1);
        std::exit(kernelSettings().kind == bestKernel() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "TROLLDYP_KERNEL=vax");
}

}  // namespace
}  // namespace engine_test
