// Pictures that every processor must compute alike: windows at the edges of the double range,
// with NaN and infinite edges (as a file's header may give them), of no width, dyadic, tiny, and
// the limits 1 and 32767. Each case's pixel steps and sample rows are summed into a hash that was
// recorded on x86-64 with the x87 unit; every kernel this build has must give the same rows.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine_pictures.h"
#include "picture/escape_iteration.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"

namespace {

using engine_test::TestWindow;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

struct TableCase {
  TestWindow window;
  std::uint64_t hash;  // of the pixel steps and the sample rows, as x86-64 computes them
};

const TableCase kTable[] = {
    {{"default", -2.11, 1.12, -1.25, 1.25, 320}, 0xF08AD39D52D1910E},
    {{"deep, largest limit", -0.3, 0.1, -0.2, 0.2, 32767}, 0x485F676DD9EF2445},
    {{"limit 1", -2.11, 1.12, -1.25, 1.25, 1}, 0x0489E846A53F18FA},
    {{"dyadic", -2, 2, -2, 2, 500}, 0x93AD9CE9350C0694},
    {{"no width, c = -2", -2, -2, -0.5, 0.5, 1000}, 0x146373B515C1673D},
    {{"no height on the real axis", -2.11, 1.12, 0, 0, 320}, 0x64A9D24064F88962},
    {{"the whole double range", -kMax, kMax, -kMax, kMax, 320}, 0xCD0AE2AD6A673B7D},
    {{"squares beyond the doubles", 1e150, 1e151, -1e151, 1e151, 50}, 0xDBA949ECC6DD3211},
    {{"subnormal window", 0, 1e-320, -1e-320, 1e-320, 100}, 0x80DA98DFC56A9061},
    {{"near the smallest normals", -3e-308, 3e-308, -2e-308, 2e-308, 100}, 0x1F50D47E6B1A1851},
    {{"NaN edge", kNan, 1.12, -1.25, 1.25, 30}, 0x1F5462CEFCB3E7E2},
    {{"infinite edges", -kInf, kInf, -1.25, 1.25, 30}, 0xC9EC5769EC100437},
    {{"infinite height", -2.11, 1.12, -kInf, 1.25, 30}, 0xB396F1EABC061952},
    {{"seahorse valley, deep zoom", -0.743643887037151 - 5e-13, -0.743643887037151 + 5e-13,
      0.131825904205330 - 3e-13, 0.131825904205330 + 3e-13, 2000},
     0x8ED2D219A23A7847},
};

const int kSampleRows[] = {0, 100, 174, 175, 349};

struct Hash {
  std::uint64_t value = 0xCBF29CE484222325;
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 0x100000001B3;
    }
  }
  void add(double d) { add(std::bit_cast<std::uint64_t>(d)); }
};

RowColours perPointRow(const RowWindow& w, int row) {
  const double ci = rowImaginary(kPictureRows - 1 - row, w.dy, w.yMin);
  RowColours colours{};
  for (int x = 0; x < kPictureColumns; ++x)
    colours[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCount(columnReal(x, w.dx, w.xMin), ci, w.maxIter, true), w.maxIter));
  return colours;
}

TEST(ProcessorTable, EveryProcessorAndKernelComputesTheRecordedPictures) {
  for (const TableCase& c : kTable) {
    SCOPED_TRACE(c.window.name);
    const TestWindow& t = c.window;
    const PixelSteps s = pixelSteps(t.xMin, t.xMax, t.yMin, t.yMax);
    Hash hash;
    for (double v : {s.width, s.dx, s.height, s.dy, s.aspect}) hash.add(v);
    const RowWindow w{t.xMin, s.dx, t.yMin, s.dy, t.maxIter};
    for (int row : kSampleRows) {
      hash.add(rowImaginary(kPictureRows - 1 - row, w.dy, w.yMin));
      const RowColours expected = perPointRow(w, row);
      for (std::uint8_t colour : expected) hash.add(std::uint64_t{colour});
      for (KernelKind kind : allKernels()) {
        if (!kernelAvailable(kind)) continue;
        for (bool cycles : {true, false}) {
          if (!cycles && t.maxIter > 2000) continue;  // inside the set: the full loop is long
          RowColours colours{};
          escapeRowWith(w, kPictureRows - 1 - row, colours, {.kind = kind, .cycles = cycles});
          EXPECT_EQ(colours, expected)
              << kernelName(kind) << (cycles ? "" : " without cycles") << ", row " << row;
        }
      }
    }
    for (int x : {0, 1, 319, 639}) hash.add(columnReal(x, w.dx, w.xMin));
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(hash.value));
    EXPECT_EQ(hash.value, c.hash) << "hash " << text;
  }
}

}  // namespace
