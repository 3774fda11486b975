// The picture's extended arithmetic: the per-point kernel (every step taken, one pixel after the
// other) over the software extended type against the same kernel on the x87 unit, on the default
// picture, reported as `vs_x87` (how many times slower the software type is; the fallback path of
// the processors without an x87 unit); and the share of lane steps that the vector kernel of this
// processor (AVX-512, AVX2 or NEON) decides on its certified double-double path, without the exact
// fallback, on the default, a boundary and the deep window (`certified_pct`). Built for arm64 too
// (make bench-cross runs it under qemu-user, where the share is what counts, not the time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "numeric/extended.h"
#include "picture/escape_point.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"

namespace {

struct BenchWindow {
  const char* name;
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
  int everyRow;
};

constexpr BenchWindow kDefault{"default", -2.11, 1.12, -1.25, 1.25, 320, 1};
constexpr BenchWindow kBoundary{"boundary", -0.7454, -0.7446, 0.1126, 0.1132, 2000, 5};
constexpr BenchWindow kDeep{"deep", -0.3, 0.1, -0.2, 0.2, 32767, 25};

RowWindow windowOf(const BenchWindow& w) {
  const PixelSteps s = pixelSteps(w.xMin, w.xMax, w.yMin, w.yMax);
  return RowWindow{w.xMin, s.dx, w.yMin, s.dy, w.maxIter};
}

using Clock = std::chrono::steady_clock;
double x87NsPerStep = 0;

// Nanoseconds a step of the per-point kernel over E on the window's rows.
template <class E>
double perPoint(benchmark::State& state, const BenchWindow& b) {
  const RowWindow w = windowOf(b);
  double seconds = 0;
  long long steps = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int k = 0; k < kPictureRows; k += b.everyRow) {
      const double ci = rowImaginary(k, w.dy, w.yMin);
      for (int x = 0; x < kPictureColumns; ++x)
        steps += escapeCountFullWith<E>(columnReal(x, w.dx, w.xMin), ci, w.maxIter);
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double ns = seconds * 1e9 / static_cast<double>(steps);
  state.counters["ns_per_step"] = ns;
  return ns;
}

#ifdef TROLLDYP_X87_EXTENDED
void BM_PerPointX87(benchmark::State& state) {
  x87NsPerStep = perPoint<numeric::X87Ext>(state, kDefault);
}
BENCHMARK(BM_PerPointX87)->Unit(benchmark::kMillisecond);
#endif

void BM_PerPointSoftware(benchmark::State& state) {
  const double ns = perPoint<numeric::SoftExt>(state, kDefault);
  if (x87NsPerStep > 0) state.counters["vs_x87"] = ns / x87NsPerStep;
}
BENCHMARK(BM_PerPointSoftware)->Unit(benchmark::kMillisecond);

// The best vector kernel's certified share of the lane steps, with cycle detection off so that
// every step of the full loop is counted.
void BM_CertifiedShare(benchmark::State& state, const BenchWindow& b) {
  const KernelKind kind = bestKernel();
  if (kind != KernelKind::Avx512 && kind != KernelKind::Avx2 && kind != KernelKind::Neon) {
    state.SkipWithError("this processor has no vector kernel");
    return;
  }
  const RowWindow w = windowOf(b);
  const KernelSettings settings{.kind = kind, .cycles = false};
  KernelStats stats;
  RowColours colours{};
  for (auto _ : state)
    for (int k = 0; k < kPictureRows; k += b.everyRow)
      escapeRowWith(w, k, colours, settings, &stats);
  state.SetLabel(kernelName(kind));
  if (stats.laneSteps > 0)
    state.counters["certified_pct"] = 100.0 *
                                      static_cast<double>(stats.laneSteps - stats.fallbacks) /
                                      static_cast<double>(stats.laneSteps);
}
BENCHMARK_CAPTURE(BM_CertifiedShare, default, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CertifiedShare, boundary, kBoundary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CertifiedShare, deep, kDeep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
