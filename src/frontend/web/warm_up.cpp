#include "frontend/web/warm_up.h"

#include <cstdint>

#include "picture/escape_row.h"
#include "picture/pixel_steps.h"

namespace frontend::web {
#ifdef __EMSCRIPTEN_PTHREADS__
namespace {

// Every 25th row: 14 rows of each window.
constexpr int kWarmUpRowStep = 25;

// A few rows of the default picture spread over its height (outside the set, at its edge and
// inside it), and of a deep window at the highest limit, where the cycle detection ends the
// points inside.
void warmUpKernels() {
  const PixelSteps overview = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  const PixelSteps deep = pixelSteps(-0.3, 0.1, -0.2, 0.2);
  const RowWindow windows[] = {{-2.11, overview.dx, -1.25, overview.dy, 320},
                               {-0.3, deep.dx, -0.2, deep.dy, 32767}};
  RowColours colours{};
  for (const RowWindow& window : windows)
    for (int k = 0; k < kPictureRows; k += kWarmUpRowStep) escapeRowColours(window, k, colours);
}

}  // namespace

KernelWarmUp::KernelWarmUp(unsigned threads) {
  if (threads > 1) thread_ = std::thread(warmUpKernels);
}
#else
KernelWarmUp::KernelWarmUp(unsigned) {}
#endif

KernelWarmUp::~KernelWarmUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace frontend::web
