// The escape-time kernels on one thread: the per-point kernel (one pixel after the other), the
// x87 row kernel (several pixels of a row in flight) and the vector kernels, each with cycle
// detection off and on, beside the plain-double reference loop (reference_loop.h) on the same
// rows, for the default picture, a deep one inside the set (x −0.3 .. 0.1, y −0.2 .. 0.2,
// maxIter 32767) and one on the boundary (x −0.7487 .. −0.7413, y 0.0998 .. 0.1042, maxIter
// 2500).
//
// The deep picture's runs take every 25th row and the boundary's every 5th, as the whole
// picture would take minutes on one thread. Each run reports its time per row, `ns_per_iter`
// and `vs_reference` (reference_ratio.h), and `vs_naive`, how many times faster than the
// per-point kernel it is, measured earlier in the same run; the vector kernels also the share of
// lane steps that fell back to the x87 step, and with cycle detection the share of pixels it
// ended and of the full loop's iterations it saved. `cycles_cost_pct` is what cycle detection
// costs against the same kernel without it, per iteration taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "picture/escape_iteration.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"
#include "reference_ratio.h"

namespace {

using reference::BenchPicture;
using reference::kBoundary;
using reference::kDeep;
using reference::kDefault;
using Clock = std::chrono::steady_clock;

// Seconds per row, and per iteration taken, of the earlier runs, by picture and kind.
std::map<std::string, double> secondsPerRow;
std::map<std::string, double> secondsPerStep;

void report(benchmark::State& state, const BenchPicture& p, const std::string& kind, double seconds,
            long long runs) {
  const std::size_t rows = reference::rowsOf(p, true).size() * static_cast<std::size_t>(runs);
  const double perRow = seconds / static_cast<double>(rows);
  secondsPerRow[p.name + kind] = perRow;
  state.counters["ms_per_row"] = perRow * 1e3;
  const auto naive = secondsPerRow.find(std::string(p.name) + "naive");
  if (naive != secondsPerRow.end()) state.counters["vs_naive"] = naive->second / perRow;
  reference::reportCost(state, p, true, 1, seconds, runs);
}

void BM_Reference(benchmark::State& state, const BenchPicture& p) {
  reference::runReference(state, p, true, 1);
}

void BM_PerPointKernel(benchmark::State& state, const BenchPicture& p) {
  const RowWindow w = reference::windowOf(p);
  const std::vector<int> ks = reference::rowsOf(p, true);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int sum = 0;
    for (int k : ks) {
      const double ci = rowImaginary(k, w.dy, w.yMin);
      for (int x = 0; x < p.columns; ++x)
        sum += escapeCountFull(columnReal(x, w.dx, w.xMin), ci, w.maxIter);
    }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  report(state, p, "naive", seconds, static_cast<long long>(state.iterations()));
}

// One kernel on one thread, with cycle detection on or off.
void runKernel(benchmark::State& state, const BenchPicture& p, KernelKind kind, bool cycles) {
  if (!kernelAvailable(kind)) {
    state.SkipWithError((std::string("this processor has no ") + kernelName(kind)).c_str());
    return;
  }
  const RowWindow w = reference::windowOf(p);
  const std::vector<int> ks = reference::rowsOf(p, true);
  const KernelSettings settings{.kind = kind, .cycles = cycles};
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(p.columns));
  KernelStats stats;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int k : ks) escapeWideRowWith(w, k, p.columns, colours.data(), settings, &stats);
    benchmark::DoNotOptimize(colours.data());
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const std::string name = std::string(kernelName(kind)) + (cycles ? "cycles" : "");
  report(state, p, name, seconds, static_cast<long long>(state.iterations()));
  const double perStep = seconds / static_cast<double>(stats.iterations);
  secondsPerStep[p.name + name] = perStep;
  if (stats.laneSteps > 0)
    state.counters["fallback_pct"] =
        100.0 * static_cast<double>(stats.fallbacks) / static_cast<double>(stats.laneSteps);
  if (cycles) {
    state.counters["cycled_pct"] =
        100.0 * static_cast<double>(stats.cycled) / static_cast<double>(stats.pixels);
    state.counters["saved_pct"] = 100.0 * static_cast<double>(stats.iterationsSaved) /
                                  static_cast<double>(stats.iterations + stats.iterationsSaved);
    const auto off = secondsPerStep.find(p.name + std::string(kernelName(kind)));
    if (off != secondsPerStep.end())
      state.counters["cycles_cost_pct"] = 100.0 * (perStep / off->second - 1);
  }
}

void BM_X87(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::X87, false);
}
void BM_Avx2(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx2, false);
}
void BM_Avx512(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx512, false);
}
void BM_X87Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::X87, true);
}
void BM_Avx2Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx2, true);
}
void BM_Avx512Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx512, true);
}

}  // namespace

#define KERNEL_RUNS(picture, iterations)                 \
  BENCHMARK_CAPTURE(BM_Reference, picture, picture)      \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_PerPointKernel, picture, picture) \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime()                                    \
      ->Iterations(1);                                   \
  BENCHMARK_CAPTURE(BM_X87, picture, picture)            \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_Avx2, picture, picture)           \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_Avx512, picture, picture)         \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_X87Cycles, picture, picture)      \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_Avx2Cycles, picture, picture)     \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations;                        \
  BENCHMARK_CAPTURE(BM_Avx512Cycles, picture, picture)   \
      ->Unit(benchmark::kMillisecond)                    \
      ->UseRealTime() iterations

KERNEL_RUNS(kDefault, ->MinTime(0.5));
KERNEL_RUNS(kBoundary, ->MinTime(0.5));
KERNEL_RUNS(kDeep, ->Iterations(2));

BENCHMARK_MAIN();
