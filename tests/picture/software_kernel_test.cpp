// The per-point kernel over the software extended type against the same kernel on the x87 unit:
// the whole escape count of random points, of every pixel of the default picture (every step
// taken) and of the deep picture at the largest limit (with cycle detection, which runs each
// orbit until it repeats), and of windows at the edges of the double range. Only on x86, where
// both types exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "numeric/extended.h"
#include "picture/escape_point.h"
#include "picture/picture.h"
#include "picture/pixel_steps.h"

#ifdef TROLLDYP_X87_EXTENDED

namespace {

using numeric::SoftExt;
using numeric::X87Ext;

struct Window {
  const char* name;
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
  bool cycles;
  int everyRow;
};

// Counts of the window's pixels (every `everyRow`-th row) that differ between the two types.
int differingCounts(const Window& w) {
  const PixelSteps s = pixelSteps(w.xMin, w.xMax, w.yMin, w.yMax);
  int differing = 0;
  for (int k = 0; k < kPictureRows; k += w.everyRow) {
    const double ci = rowImaginary(k, s.dy, w.yMin);
    for (int x = 0; x < kPictureColumns; ++x) {
      const double cr = columnReal(x, s.dx, w.xMin);
      const auto unit = escapeCountWith<X87Ext>(cr, ci, w.maxIter, w.cycles);
      const auto soft = escapeCountWith<SoftExt>(cr, ci, w.maxIter, w.cycles);
      if (unit != soft && ++differing <= 5)
        ADD_FAILURE() << w.name << ": c = " << cr << " + " << ci << "i, x87 " << unit
                      << ", software " << soft;
    }
  }
  return differing;
}

// The unoptimised builds (those of the sanitizers) take every 8th row of the whole pictures.
#ifdef __OPTIMIZE__
constexpr int kWhole = 1;
#else
constexpr int kWhole = 8;
#endif

TEST(SoftwareKernel, GivesTheX87CountsOfWholePictures) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const Window windows[] = {
      {"default, every step", -2.11, 1.12, -1.25, 1.25, 320, false, kWhole},
      {"deep, largest limit", -0.3, 0.1, -0.2, 0.2, 32767, true, kWhole},
      {"seahorse valley at 1e-12", -0.743643887037151 - 5e-13, -0.743643887037151 + 5e-13,
       0.131825904205330 - 3e-13, 0.131825904205330 + 3e-13, 5000, true, 7 * 8 * kWhole},
      {"dyadic", -2, 2, -2, 2, 1000, false, 5},
      {"c = -2", -2, -2, -1e-300, 1e-300, 2000, false, 10},
      {"the double range", -kMax, kMax, -kMax, kMax, 100, false, 10},
      {"subnormal", -1e-320, 1e-320, -1e-320, 1e-320, 200, false, 10},
  };
  for (const Window& w : windows) EXPECT_EQ(differingCounts(w), 0) << w.name;
}

TEST(SoftwareKernel, GivesTheX87CountsOfRandomPoints) {
  std::mt19937_64 rng(20240601);
  std::uniform_real_distribution<double> re(-2.5, 1.5), im(-1.5, 1.5);
  int differing = 0;
  for (int i = 0; i < 100000 / kWhole; ++i) {
    const double cr = re(rng), ci = im(rng);
    const auto unit = escapeCountFullWith<X87Ext>(cr, ci, 1000);
    const auto soft = escapeCountFullWith<SoftExt>(cr, ci, 1000);
    if (unit != soft && ++differing <= 5)
      ADD_FAILURE() << "c = " << cr << " + " << ci << "i, x87 " << unit << ", software " << soft;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace

#endif
