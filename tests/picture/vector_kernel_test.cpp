// Every kernel against the per-point kernel: the default window in full, the deep window at 2000
// in full and on sample rows at 32767, windows chosen to reach the vector kernels' boundary cases
// (exact zeros, ties, subnormal and huge coordinates, |z| on the circle of radius 2, limits 0 to
// 2), random points, and each fallback mode on its own. A kernel the processor lacks is skipped
// with a message naming it.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>
#if defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

#include "engine_pictures.h"
#include "picture/kernel_choice.h"

namespace engine_test {
namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

// Screen row `row` by the per-point kernel, with its cycle detection (which CycleDetection
// checks against the full loop); kept, since every kernel is compared with the same rows.
const RowColours& referenceRow(const TestWindow& w, int row) {
  static std::map<std::string, RowColours> rows;
  const std::string key = std::string(w.name) + "/" + std::to_string(w.xMin) + "/" +
                          std::to_string(w.maxIter) + "/" + std::to_string(row);
  const auto found = rows.find(key);
  if (found != rows.end()) return found->second;
  const RowWindow rw = rowWindow(w);
  const double ci = rowImaginary(349 - row, rw.dy, rw.yMin);
  RowColours colours{};
  for (int x = 0; x < 640; ++x)
    colours[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCount(columnReal(x, rw.dx, rw.xMin), ci, rw.maxIter, true), rw.maxIter));
  return rows.emplace(key, colours).first->second;
}

class Kernel : public testing::TestWithParam<KernelKind> {
 protected:
  void SetUp() override {
    if (!kernelAvailable(GetParam()))
      GTEST_SKIP() << "this processor has no " << kernelName(GetParam())
                   << ": its kernel is not tested here";
  }

  RowColours row(const TestWindow& w, int row, bool cycles,
                 FallbackMode fallback = FallbackMode::Normal) {
    RowColours colours{};
    colours.fill(0xEE);
    escapeRowWith(rowWindow(w), 349 - row, colours,
                  {.kind = GetParam(), .cycles = cycles, .fallback = fallback}, &stats);
    return colours;
  }

  // Rows `rows` of `w`, with cycle detection on and off, against the per-point kernel.
  void expectRows(const TestWindow& w, const std::vector<int>& rows) {
    for (int r : rows) {
      SCOPED_TRACE(std::string(w.name) + ", row " + std::to_string(r));
      const RowColours& expected = referenceRow(w, r);
      ASSERT_EQ(row(w, r, true), expected);
      ASSERT_EQ(row(w, r, false), expected);
    }
  }

  KernelStats stats;
};

// Unoptimised builds (the sanitizer runs) take every few rows only of the large comparisons: they
// are there to find faults of memory and undefined behaviour, which need no full picture.
#ifdef __OPTIMIZE__
constexpr int kThin = 1;
#else
constexpr int kThin = 7;
#endif

std::vector<int> everyRow(int step = 1) {
  std::vector<int> rows;
  for (int r = 0; r < 350; r += step) rows.push_back(r);
  if (rows.back() != 349) rows.push_back(349);
  return rows;
}

TEST_P(Kernel, DefaultWindowInFull) { expectRows(kDefaultWindow, everyRow(kThin)); }

TEST_P(Kernel, DeepWindowInFullAt2000AndOnSampleRowsAt32767) {
  const TestWindow deep{"deep at 2000", -0.3, 0.1, -0.2, 0.2, 2000};
  for (int r : everyRow(kThin)) {
    SCOPED_TRACE("row " + std::to_string(r));
    ASSERT_EQ(row(deep, r, true), referenceRow(deep, r));
  }
  for (int r : everyRow(10 * kThin)) {
    SCOPED_TRACE("no cycles, row " + std::to_string(r));
    ASSERT_EQ(row(deep, r, false), referenceRow(deep, r));
  }
  expectRows({"deep at 32767", -0.3, 0.1, -0.2, 0.2, 32767}, {0, 175, 349});
}

TEST_P(Kernel, DeepZoomsMatch) {
  const TestWindow windows[] = {
      {"width 1e-12 in the seahorse valley", -0.743643887037151 - 0.5e-12,
       -0.743643887037151 + 0.5e-12, 0.131825904205330 - 0.27e-12, 0.131825904205330 + 0.27e-12,
       5000},
      {"width 1e-9 by the period-2 bulb", -1.25066 - 0.5e-9, -1.25066 + 0.5e-9, 0.02012 - 0.27e-9,
       0.02012 + 0.27e-9, 5000},
      {"width 1e-14 near -0.75 + 0.01i", -0.75 - 0.5e-14, -0.75 + 0.5e-14, 0.01 - 0.27e-14,
       0.01 + 0.27e-14, 5000},
      kBoundaryZoom,
  };
  for (const TestWindow& w : windows) expectRows(w, {0, 120, 349});
}

// Windows whose points reach every boundary case of the vector lanes' test.
TEST_P(Kernel, AdversarialWindowsMatch) {
  const TestWindow windows[] = {
      // dx = dy = 2⁻⁷: a row and a column exactly zero, and many exact products and ties.
      {"dyadic, zero row and column", -2.5, 2.5, -1.3671875, 1.3671875, 320},
      {"dyadic, 2^-8", -2.0, 0.5, -0.68359375, 0.68359375, 320},
      {"dyadic, 2^-12 around -2", -2.078125, -1.921875, -0.042724609375, 0.042724609375, 320},
      {"zero width", 0.3, 0.3, -1.0, 1.0, 320},
      {"zero width at c = -2", -2.0, -2.0, -1e-3, 1e-3, 320},
      {"zero height on the real axis", -2.0, 0.5, 0.0, 0.0, 320},
      {"zero width and height at c = -2", -2.0, -2.0, 0.0, 0.0, 320},
      {"|z| on the circle of radius 2", -2.0 - 1e-12, -2.0 + 1e-12, -1e-12, 1e-12, 320},
      {"around -2, width 1e-15", -2.0 - 1e-15, -2.0 + 1e-15, -1e-15, 1e-15, 320},
      {"coordinates of 1e-150", -1e-150, 1e-150, -1e-150, 1e-150, 320},
      {"coordinates of 1e-300", 1e-300, 2e-300, -1e-300, 1e-300, 320},
      {"subnormal coordinates", -1000 * kSubnormal, 1000 * kSubnormal, 0.0, 350 * kSubnormal, 320},
      {"crossing 2^500", 1e150, 1e151, -1e150, 1e150, 320},
      {"coordinates of 1e150 to 1e308", 1e150, 1.7e308, -1e150, 1e300, 320},
      {"beyond the double range", -kBig, kBig, -kBig, kBig, 320},
      {"infinite", -kInf, kInf, -kInf, kInf, 320},
      {"NaN", kNaN, kNaN, kNaN, kNaN, 320},
      {"NaN width", 0.0, kNaN, -1.0, 1.0, 320},
      {"limit 0", -2.11, 1.12, -1.25, 1.25, 0},
      {"limit 1", -2.11, 1.12, -1.25, 1.25, 1},
      {"limit 2", -2.11, 1.12, -1.25, 1.25, 2},
      {"negative limit", -2.11, 1.12, -1.25, 1.25, -7},
      {"mirrored", 1.12, -2.11, 1.25, -1.25, 320},
  };
  for (const TestWindow& w : windows) expectRows(w, {0, 1, 174, 175, 176, 348, 349});
  expectRows(windows[0], everyRow());
}

// Random rows of random windows in [−2.5, 1.5] × [−1.5, 1.5], each of its 640 points compared.
TEST_P(Kernel, RandomPointsMatch) {
  std::mt19937_64 random(1615);
  std::uniform_real_distribution<double> re(-2.5, 1.5);
  std::uniform_real_distribution<double> im(-1.5, 1.5);
  std::uniform_real_distribution<double> logWidth(-14, 0.5);
  std::uniform_int_distribution<int> rowOf(0, 349);
  constexpr int kRows = 400 / kThin;  // 256 000 points
  for (int i = 0; i < kRows; ++i) {
    const double x = re(random);
    const double y = im(random);
    const double width = std::pow(10.0, logWidth(random));
    const TestWindow w{"random", x, x + width, y, y + width * 0.5, 1000};
    const int r = rowOf(random);
    const RowWindow rw = rowWindow(w);
    const double ci = rowImaginary(349 - r, rw.dy, rw.yMin);
    RowColours expected{};
    for (int px = 0; px < 640; ++px)
      expected[static_cast<std::size_t>(px)] = static_cast<std::uint8_t>(escapeColourOfCount(
          escapeCount(columnReal(px, rw.dx, rw.xMin), ci, rw.maxIter, true), rw.maxIter));
    ASSERT_EQ(row(w, r, i % 2 == 0), expected)
        << "window " << x << " " << y << " width " << width << " row " << r;
  }
}

// Every lane step through the x87 step; and none, with each step the lanes accept checked
// against the x87 step's result.
TEST_P(Kernel, EachFallbackModeOnItsOwnGivesThePerPointRows) {
  const TestWindow windows[] = {
      kBoundaryZoom,
      kDefaultWindow,
      {"dyadic, zero row and column", -2.5, 2.5, -1.3671875, 1.3671875, 320},
      {"|z| on the circle of radius 2", -2.0 - 1e-12, -2.0 + 1e-12, -1e-12, 1e-12, 320},
      {"subnormal coordinates", -1000 * kSubnormal, 1000 * kSubnormal, 0.0, 350 * kSubnormal, 320},
  };
  for (const TestWindow& w : windows) {
    for (int r : {0, 100, 175, 349}) {
      SCOPED_TRACE(std::string(w.name) + ", row " + std::to_string(r));
      stats = KernelStats{};
      EXPECT_EQ(row(w, r, true, FallbackMode::Always), referenceRow(w, r));
      EXPECT_EQ(stats.fallbacks, stats.laneSteps);
      stats = KernelStats{};
      EXPECT_EQ(row(w, r, false, FallbackMode::Check), referenceRow(w, r));
      EXPECT_EQ(stats.mismatches, 0);
    }
  }
  if (GetParam() != KernelKind::X87 && GetParam() != KernelKind::Portable) {
    // The lanes took nearly every step of the default window themselves.
    stats = KernelStats{};
    for (int r : everyRow(25)) row(kDefaultWindow, r, false, FallbackMode::Check);
    EXPECT_GT(stats.laneSteps, 500000);
    EXPECT_LT(stats.fallbacks * 50, stats.laneSteps);
    EXPECT_EQ(stats.mismatches, 0);
  }
}

#if defined(__x86_64__)
// The row is computed in the floating-point state the kernels need, whatever the caller set
// (flush-to-zero, denormals-are-zero and rounding toward zero in MXCSR, double precision and
// rounding toward zero in the x87 unit), and the caller's state comes back afterwards.
TEST_P(Kernel, CallersFloatingPointStateNeitherChangesTheRowNorIsLost) {
  const TestWindow tiny{
      "subnormal coordinates", -1000 * kSubnormal, 1000 * kSubnormal, 0.0, 350 * kSubnormal, 320};
  const unsigned savedCsr = _mm_getcsr();
  fpu_control_t savedCw = 0;
  _FPU_GETCW(savedCw);
  const unsigned odd = 0x1F80 | 0x8000 | 0x0040 | 0x6000;  // FTZ, DAZ, toward zero
  const fpu_control_t oddCw = (_FPU_DEFAULT & ~0x0F00) | _FPU_DOUBLE | _FPU_RC_ZERO;
  RowColours a{};
  RowColours b{};
  _mm_setcsr(odd);
  fpu_control_t set = oddCw;
  _FPU_SETCW(set);
  a = row(kBoundaryZoom, 100, true);
  b = row(tiny, 175, false);
  const unsigned csrAfter = _mm_getcsr();
  fpu_control_t cwAfter = 0;
  _FPU_GETCW(cwAfter);
  _mm_setcsr(savedCsr);
  _FPU_SETCW(savedCw);
  EXPECT_EQ(csrAfter & ~0x3Fu, odd);
  EXPECT_EQ(cwAfter, oddCw);
  EXPECT_EQ(a, referenceRow(kBoundaryZoom, 100));
  EXPECT_EQ(b, referenceRow(tiny, 175));
}
#else
// The same elsewhere: rounding toward zero (and on arm64 flush-to-zero in FPCR) set by the caller
// neither changes the row nor is lost.
TEST_P(Kernel, CallersFloatingPointStateNeitherChangesTheRowNorIsLost) {
  const TestWindow tiny{
      "subnormal coordinates", -1000 * kSubnormal, 1000 * kSubnormal, 0.0, 350 * kSubnormal, 320};
  std::fenv_t saved;
  std::fegetenv(&saved);
  std::fesetround(FE_TOWARDZERO);
#if defined(__aarch64__)
  std::uint64_t fpcr = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcr));
  asm volatile("msr fpcr, %0" : : "r"(fpcr | (std::uint64_t{1} << 24)));  // FZ
#endif
  const RowColours a = row(kBoundaryZoom, 100, true);
  const RowColours b = row(tiny, 175, false);
  const int roundingAfter = std::fegetround();
#if defined(__aarch64__)
  std::uint64_t fpcrAfter = 0;
  asm volatile("mrs %0, fpcr" : "=r"(fpcrAfter));
  EXPECT_NE(fpcrAfter & (std::uint64_t{1} << 24), 0u);
#endif
  std::fesetenv(&saved);
  EXPECT_EQ(roundingAfter, FE_TOWARDZERO);
  EXPECT_EQ(a, referenceRow(kBoundaryZoom, 100));
  EXPECT_EQ(b, referenceRow(tiny, 175));
}
#endif

INSTANTIATE_TEST_SUITE_P(Kernels, Kernel, testing::ValuesIn(allKernels()),
                         [](const testing::TestParamInfo<KernelKind>& info) {
                           return std::string(kernelName(info.param));
                         });

}  // namespace
}  // namespace engine_test
