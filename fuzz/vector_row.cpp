// One row of a window of arbitrary doubles (NaN, infinities, subnormals, huge values included)
// and an arbitrary limit, computed by every kernel this processor has, with cycle detection on
// and off, against the per-point kernel's full loop: any colour that differs stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture/escape_iteration.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"

namespace {

// The input read as a window: four doubles, the limit and the row, missing bytes as zeros.
struct FuzzWindow {
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
  std::uint16_t row;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[sizeof(FuzzWindow)] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  FuzzWindow w;
  std::memcpy(&w, bytes, sizeof w);
  // Limits up to 1500 keep every input quick; 0 and negative limits stay possible.
  w.maxIter = static_cast<std::int16_t>(w.maxIter % 1500);
  const int k = w.row % kPictureRows;

  const PixelSteps steps = pixelSteps(w.xMin, w.xMax, w.yMin, w.yMax);
  const RowWindow window{w.xMin, steps.dx, w.yMin, steps.dy, w.maxIter};
  const double ci = rowImaginary(k, window.dy, window.yMin);
  RowColours expected{};
  for (int x = 0; x < kPictureColumns; ++x)
    expected[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(escapeColourOfCount(
        escapeCountFull(columnReal(x, window.dx, window.xMin), ci, window.maxIter),
        window.maxIter));

  for (KernelKind kind : {KernelKind::X87, KernelKind::Avx2, KernelKind::Avx512}) {
    if (!kernelAvailable(kind)) continue;
    for (bool cycles : {true, false}) {
      RowColours colours{};
      escapeRowWith(window, k, colours, {.kind = kind, .cycles = cycles});
      if (colours != expected) std::abort();
    }
  }
  return 0;
}
