// Windows for checking the row kernel and the row engine, and their rows as the per-point kernel
// computes them one pixel after the other.
#pragma once

#include <array>
#include <cstdint>

#include "picture/escape_iteration.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"

namespace engine_test {

struct TestWindow {
  const char* name;
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
};

inline constexpr TestWindow kDefaultWindow{"default", -2.11, 1.12, -1.25, 1.25, 320};
// Seahorse valley: nearly every pixel lies close to the boundary, so counts vary from pixel to
// pixel and lanes are refilled all the time.
inline constexpr TestWindow kBoundaryZoom{"boundary zoom", -0.7454, -0.7446, 0.1126, 0.1132, 320};
// Inside the set, where every lane runs to the limit; a small limit keeps it quick.
inline constexpr TestWindow kDeepWindow{"deep, small limit", -0.3, 0.1, -0.2, 0.2, 96};

inline RowWindow rowWindow(const TestWindow& w) {
  const PixelSteps steps = pixelSteps(w.xMin, w.xMax, w.yMin, w.yMax);
  return RowWindow{w.xMin, steps.dx, w.yMin, steps.dy, w.maxIter};
}

// Screen row `row` (0 at the top) by the per-point kernel.
inline RowColours perPointRow(const TestWindow& w, int row) {
  const RowWindow rw = rowWindow(w);
  const double ci = rowImaginary(349 - row, rw.dy, rw.yMin);
  RowColours colours{};
  for (int x = 0; x < 640; ++x)
    colours[static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(escapeColour(columnReal(x, rw.dx, rw.xMin), ci, rw.maxIter));
  return colours;
}

using PictureColours = std::array<RowColours, 350>;

inline PictureColours perPointPicture(const TestWindow& w) {
  PictureColours picture{};
  for (int row = 0; row < 350; ++row) picture[static_cast<std::size_t>(row)] = perPointRow(w, row);
  return picture;
}

// The x87 kernel without cycle detection, for as long as this object lives: the rows of the deep
// window at the largest limit then take tens of milliseconds each, long enough for a test to stop
// an engine in the middle of them.
class SlowRows {
 public:
  SlowRows() : saved_(kernelSettings()) {
    setKernelSettings({.kind = KernelKind::X87, .cycles = false});
  }
  ~SlowRows() { setKernelSettings(saved_); }
  SlowRows(const SlowRows&) = delete;
  SlowRows& operator=(const SlowRows&) = delete;

 private:
  KernelSettings saved_;
};

}  // namespace engine_test
