// The default picture (640 × 350, maxIter 320) on one thread: the renderer's rendering pass on the
// virtual adapter (iteration, colour changes, plots through the adapter's registers and memory
// path, row storage, one key test a row), beside the bare per-point kernel over the same points
// and the plain-double reference loop (reference_loop.h), which each reports its cost per
// iteration against.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "picture/escape_iteration.h"
#include "picture/picture.h"
#include "picture/pixel_steps.h"
#include "platform/machine.h"
#include "reference_ratio.h"
#include "shell/commands/show_picture.h"

namespace {

std::array<PictureRow, kPictureRows> rowStore{};

void prepareDefaultPicture() {
  pc::boot({.adapter = pc::AdapterKind::Ega});
  egaDriver = EgaDriverState{};
  egaMode = EgaModeState{};
  for (int r = 0; r < kPictureRows; ++r) picture.rows[r] = &rowStore[r];
  clearPicture();
  egaOpen();
}

using Clock = std::chrono::steady_clock;

void BM_Reference(benchmark::State& state) {
  reference::runReference(state, reference::kDefault, false, 1);
}

void BM_RenderingPass(benchmark::State& state) {
  prepareDefaultPicture();
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    picture.linesDone = 0;
    renderPass(steps);
    benchmark::DoNotOptimize(picture.rows[349]->bytes[0]);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.SetItemsProcessed(state.iterations() * kPictureColumns * kPictureRows);
  reference::reportCost(state, reference::kDefault, false, 1, seconds,
                        static_cast<long long>(state.iterations()));
}

void BM_BareKernel(benchmark::State& state) {
  prepareDefaultPicture();
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int sum = 0;
    for (int row = 0, k = kPictureRows - 1; row < kPictureRows; ++row, --k) {
      const double ci = rowImaginary(k, steps.dy, picture.yMin);
      for (int x = 0; x < kPictureColumns; ++x)
        sum += escapeColour(columnReal(x, steps.dx, picture.xMin), ci, picture.maxIter);
    }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.SetItemsProcessed(state.iterations() * kPictureColumns * kPictureRows);
  reference::reportCost(state, reference::kDefault, false, 1, seconds,
                        static_cast<long long>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderingPass)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
