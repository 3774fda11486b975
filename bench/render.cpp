// The default picture (640 × 350, maxIter 320): the renderer's rendering pass on the virtual
// adapter (iteration, colour changes, plots through the adapter's registers and memory path, row
// storage, one key test a row), beside the bare iteration kernel over the same points.
#include <benchmark/benchmark.h>

#include <array>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "picture/escape_iteration.h"
#include "picture/picture.h"
#include "picture/pixel_steps.h"
#include "platform/machine.h"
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

void BM_RenderingPass(benchmark::State& state) {
  prepareDefaultPicture();
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  for (auto _ : state) {
    picture.linesDone = 0;
    renderPass(steps);
    benchmark::DoNotOptimize(picture.rows[349]->bytes[0]);
  }
  state.SetItemsProcessed(state.iterations() * kPictureColumns * kPictureRows);
}

void BM_BareKernel(benchmark::State& state) {
  prepareDefaultPicture();
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  for (auto _ : state) {
    int sum = 0;
    for (int row = 0, k = kPictureRows - 1; row < kPictureRows; ++row, --k) {
      const double ci = rowImaginary(k, steps.dy, picture.yMin);
      for (int x = 0; x < kPictureColumns; ++x)
        sum += escapeColour(columnReal(x, steps.dx, picture.xMin), ci, picture.maxIter);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPictureColumns * kPictureRows);
}

}  // namespace

BENCHMARK(BM_BareKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderingPass)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
