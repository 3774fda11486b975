// Rows of any width through the row kernels: with every kernel the processor has, cycle
// detection on and off, each pixel of escapeWideRow and of the band renderer is the per-point
// kernel's plain loop at cr = columnReal(x, dx, xMin), ci = rowImaginary(k, dy, yMin). Widths
// below, at and far above 640, odd ones, a single pixel and a single row of the largest width;
// a window so wide that the vector kernels leave its outer pixels to the x87 kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/escape_iteration.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"
#include "tools/band_renderer.h"

namespace {

struct SizeCase {
  tools::PlaneWindow plane;
  std::int16_t maxIter;
  int width;
  int height;
};

const SizeCase kCases[] = {
    {{-2.11, 1.12, -1.25, 1.25}, 120, 1000, 3},  {{-0.7487, -0.7413, 0.0981, 0.1032}, 700, 1283, 5},
    {{-1.9, 0.6, -1.1, 1.2}, 200, 1, 1},         {{-0.3, 0.1, -0.2, 0.2}, 400, 640, 2},
    {{-2.11, 1.12, -0.01, 0.01}, 150, 32768, 1}, {{-1e151, 1e151, -1.5, 1.5}, 50, 1283, 2},
};

std::vector<std::uint8_t> perPointRow(const RowWindow& w, int width, int k) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
  const double ci = rowImaginary(k, w.dy, w.yMin);
  for (int x = 0; x < width; ++x)
    row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCountFull(columnReal(x, w.dx, w.xMin), ci, w.maxIter), w.maxIter));
  return row;
}

std::vector<KernelSettings> settingsToTry() {
  std::vector<KernelSettings> all;
  for (KernelKind kind : {KernelKind::X87, KernelKind::Avx2, KernelKind::Avx512}) {
    if (!kernelAvailable(kind)) continue;
    for (bool cycles : {true, false}) all.push_back({.kind = kind, .cycles = cycles});
  }
  return all;
}

std::string name(const KernelSettings& s, const SizeCase& c) {
  return std::string(kernelName(s.kind)) + (s.cycles ? " cycles " : " no cycles ") +
         std::to_string(c.width) + "x" + std::to_string(c.height);
}

TEST(WideRow, EveryKernelGivesThePerPointColoursAtAnyWidth) {
  for (const SizeCase& c : kCases) {
    const RowWindow w = tools::toolRowWindow(c.plane, c.maxIter, c.width, c.height);
    for (int k = 0; k < c.height; ++k) {
      const std::vector<std::uint8_t> expected = perPointRow(w, c.width, k);
      for (const KernelSettings& s : settingsToTry()) {
        SCOPED_TRACE(name(s, c) + " row " + std::to_string(k));
        // One byte past the row shows the kernel writes no further.
        std::vector<std::uint8_t> row(expected.size() + 1, 0xEE);
        escapeWideRowWith(w, k, c.width, row.data(), s);
        EXPECT_EQ(row.back(), 0xEE);
        row.pop_back();
        ASSERT_EQ(row, expected);
      }
    }
  }
}

TEST(WideRow, APictureRowIsTheRowKernelsRow) {
  const RowWindow w = tools::toolRowWindow({-0.3, 0.1, -0.2, 0.2}, 300, 640, 350);
  RowColours picture{};
  std::vector<std::uint8_t> wide(kPictureColumns);
  for (int k : {0, 123, 349}) {
    escapeRowColours(w, k, picture);
    escapeWideRow(w, k, kPictureColumns, wide.data());
    EXPECT_TRUE(std::equal(wide.begin(), wide.end(), picture.begin())) << "row " << k;
  }
}

TEST(WideRow, TheBandUsesTheChosenKernel) {
  const KernelSettings before = kernelSettings();
  for (const KernelSettings& s : settingsToTry()) {
    setKernelSettings(s);
    for (const SizeCase& c : kCases) {
      SCOPED_TRACE(name(s, c));
      const RowWindow w = tools::toolRowWindow(c.plane, c.maxIter, c.width, c.height);
      tools::BandRenderer band(w, c.width, c.height, 2);
      for (int r = 0; r < c.height; ++r) {
        const std::vector<std::uint8_t> expected = perPointRow(w, c.width, c.height - 1 - r);
        const std::uint8_t* row = band.row(r);
        ASSERT_EQ(std::vector<std::uint8_t>(row, row + c.width), expected) << "row " << r;
      }
    }
  }
  setKernelSettings(before);
}

}  // namespace
