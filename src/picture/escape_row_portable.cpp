// The portable row kernel: the per-point kernel's loop (escape_point.h) over numeric::Ext for each
// pixel of the row in turn, with exact cycle detection. On processors without an x87 unit its
// arithmetic is the software extended type, and it is the exact path every other kernel there
// falls back to.
#include "numeric/extended.h"
#include "picture/escape_iteration.h"
#include "picture/escape_point.h"
#include "picture/escape_row_kernels.h"
#include "picture/pixel_steps.h"

namespace {

// One pixel's count, and whether a repeating pair ended it (then `steps` is what it took).
struct PointRun {
  std::int16_t n;
  int steps;
  bool cycled;
};

template <bool kCycles>
PointRun runPoint(double cr, double ci, std::int16_t maxIter) {
  int n = 0;
  double zr = cr;
  double zi = ci;
  double m = 0;
  PairBits checkpoint = pairBits(cr, ci);
  for (;;) {
    if (m >= 4) break;
    if (n >= maxIter) break;
    if constexpr (kCycles) {
      if (n > 0) {
        if (samePair(checkpoint, zr, zi)) return PointRun{maxIter, n, true};
        if (checkpointStep(static_cast<std::uint32_t>(n))) checkpoint = pairBits(zr, zi);
      }
    }
    const ExactPair z = exactStepWith<numeric::Ext>(zr, zi, cr, ci);
    zr = z.zr;
    zi = z.zi;
    m = exactMagnitudeWith<numeric::Ext>(zr, zi);
    ++n;
  }
  return PointRun{static_cast<std::int16_t>(n), n, false};
}

template <bool kCycles>
int rowPixels(const RowWindow& window, double ci, std::uint8_t* colours,
              const std::atomic<bool>* cancel, RowPixels& pixels, KernelStats& stats) {
  const std::int16_t maxIter = window.maxIter;
  for (int x = pixels.next(); x >= 0; x = pixels.next()) {
    const PointRun run = runPoint<kCycles>(columnReal(x, window.dx, window.xMin), ci, maxIter);
    colours[static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(escapeColourOfCount(run.n, maxIter));
    stats.iterations += run.steps;
    if (run.cycled) {
      ++stats.cycled;
      stats.iterationsSaved += maxIter - run.steps;
    }
    if (cancel && cancel->load(std::memory_order_relaxed)) return -1;
  }
  return pixels.handedOut();
}

}  // namespace

int portableRowPixels(const RowWindow& window, double ci, std::uint8_t* colours,
                      const std::atomic<bool>* cancel, RowPixels& pixels, bool cycles,
                      KernelStats& stats) {
  if (cycles) return rowPixels<true>(window, ci, colours, cancel, pixels, stats);
  return rowPixels<false>(window, ci, colours, cancel, pixels, stats);
}
