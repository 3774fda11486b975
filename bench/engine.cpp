// Computing pictures: the per-point kernel (one pixel after the other), the row kernel (several
// pixels of a row in flight) on one thread, and the row engine on every core, for the default
// picture and a deep one inside the set (x -0.3 .. 0.1, y -0.2 .. 0.2, maxIter 32767).
//
// The per-point and one-thread runs of the deep picture take every 25th row (14 rows), because
// the whole picture would take minutes on one thread; the engine runs compute the whole picture.
// Each run reports its time per row and, as `vs_naive`, how many times faster than the per-point
// kernel it is per row, measured earlier in the same run (the benchmarks run in the order below).
// The engine runs also report `vs_one_thread` and `per_core` (that ratio over the threads, the
// calling thread included). The engine's fixed cost shows on a picture of limit 1, where every
// row is trivial: beyond a share of the one-thread time, what is measured is getting the threads
// to work and handing over 350 rows.
// The default picture is also computed on 1, 2, 4, 8 and every core, for the scaling.
// Last, the commit alone (the rows plotted through the adapter on one thread), and the whole
// rendering pass on every core as the user waits for it: the engine's rows
// committed on the virtual PC (plots through the adapter, row storage, one key test a row).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/ega_pixels.h"
#include "picture/escape_iteration.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "shell/commands/show_picture.h"

namespace {

struct BenchPicture {
  const char* name;
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
  int sampleEvery;  // rows of the one-thread runs: 0, sampleEvery, 2·sampleEvery, ...
};

constexpr BenchPicture kDefault{"default", -2.11, 1.12, -1.25, 1.25, 320, 1};
constexpr BenchPicture kDeep{"deep", -0.3, 0.1, -0.2, 0.2, 32767, 25};
constexpr BenchPicture kTrivial{"trivial", -2.11, 1.12, -1.25, 1.25, 1, 1};

RowWindow windowOf(const BenchPicture& p) {
  const PixelSteps steps = pixelSteps(p.xMin, p.xMax, p.yMin, p.yMax);
  return RowWindow{p.xMin, steps.dx, p.yMin, steps.dy, p.maxIter};
}

std::vector<int> sampleRows(const BenchPicture& p) {
  std::vector<int> rows;
  for (int r = 0; r < kPictureRows; r += p.sampleEvery) rows.push_back(r);
  return rows;
}

// Seconds per row of the earlier runs, by picture and kind.
std::map<std::string, double> secondsPerRow;

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, const BenchPicture& p, const char* kind, double seconds,
            std::size_t rows) {
  const double perRow = seconds / static_cast<double>(rows);
  secondsPerRow[std::string(p.name) + kind] = perRow;
  state.counters["ms_per_row"] = perRow * 1e3;
  const auto naive = secondsPerRow.find(std::string(p.name) + "naive");
  if (naive != secondsPerRow.end()) state.counters["vs_naive"] = naive->second / perRow;
}

void BM_PerPointKernel(benchmark::State& state, const BenchPicture& p) {
  const RowWindow w = windowOf(p);
  const std::vector<int> rows = sampleRows(p);
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int sum = 0;
    for (int row : rows) {
      const double ci = rowImaginary(kPictureRows - 1 - row, w.dy, w.yMin);
      for (int x = 0; x < kPictureColumns; ++x)
        sum += escapeCountFull(columnReal(x, w.dx, w.xMin), ci, w.maxIter);
    }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += rows.size();
  }
  report(state, p, "naive", seconds, rowsDone);
}

// One kernel on one thread, with cycle detection on or off. Besides the ratio to the naive loop:
// the share of lane steps that fell back to the x87 step, the share of pixels that cycle
// detection ended and the share of the full loop's iterations it saved.
void runKernel(benchmark::State& state, const BenchPicture& p, KernelKind kind, bool cycles,
               const char* kindName) {
  if (!kernelAvailable(kind)) {
    state.SkipWithError((std::string("this processor has no ") + kernelName(kind)).c_str());
    return;
  }
  const RowWindow w = windowOf(p);
  const std::vector<int> rows = sampleRows(p);
  const KernelSettings settings{.kind = kind, .cycles = cycles};
  RowColours colours{};
  KernelStats stats;
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int row : rows) escapeRowWith(w, kPictureRows - 1 - row, colours, settings, &stats);
    benchmark::DoNotOptimize(colours);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += rows.size();
  }
  report(state, p, kindName, seconds, rowsDone);
  if (stats.laneSteps > 0)
    state.counters["fallback_pct"] =
        100.0 * static_cast<double>(stats.fallbacks) / static_cast<double>(stats.laneSteps);
  if (cycles) {
    state.counters["cycled_pct"] =
        100.0 * static_cast<double>(stats.cycled) / static_cast<double>(stats.pixels);
    state.counters["saved_pct"] = 100.0 * static_cast<double>(stats.iterationsSaved) /
                                  static_cast<double>(stats.iterations + stats.iterationsSaved);
  }
}

void BM_RowKernelOneThread(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, kernelSettings().kind, kernelSettings().cycles, "kernel");
}

void BM_X87(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::X87, false, "x87");
}
void BM_Avx2(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx2, false, "avx2");
}
void BM_Avx512(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx512, false, "avx512");
}
void BM_X87Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::X87, true, "x87cycles");
}
void BM_Avx2Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx2, true, "avx2cycles");
}
void BM_Avx512Cycles(benchmark::State& state, const BenchPicture& p) {
  runKernel(state, p, KernelKind::Avx512, true, "avx512cycles");
}

// The workers every engine here borrows, as the program's main() holds them for its passes.
RowPool benchPool;
const RowPoolInUse benchPoolInUse(benchPool);

unsigned allCores() { return std::max(1u, std::thread::hardware_concurrency()); }

// The whole picture from the engine on `threads` threads, taking each row in order.
void runEngine(benchmark::State& state, const BenchPicture& p, unsigned threads, const char* kind,
               RowSharing sharing = RowSharing::On) {
  const RowWindow w = windowOf(p);
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int sum = 0;
    {
      // The engine's end (its workers leaving it) is part of a pass, and so of its time here.
      RowEngine engine(w, 0, threads, sharing);
      for (int row = 0; row < kPictureRows; ++row) sum += engine.row(row)[kPictureColumns / 2];
    }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += kPictureRows;
  }
  report(state, p, kind, seconds, rowsDone);
  state.counters["picture_s"] = seconds / static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  const auto kernel = secondsPerRow.find(std::string(p.name) + "kernel");
  if (kernel != secondsPerRow.end()) {
    const double speedUp = kernel->second / (seconds / static_cast<double>(rowsDone));
    state.counters["vs_one_thread"] = speedUp;
    state.counters["per_core"] = speedUp / threads;
  }
}

void BM_EngineAllCores(benchmark::State& state, const BenchPicture& p) {
  runEngine(state, p, allCores(), "engine");
}

// The same without sharing a row's pixels between threads: does the sharing still pay?
void BM_EngineAllCoresNoSharing(benchmark::State& state, const BenchPicture& p) {
  runEngine(state, p, allCores(), "engine_nosharing", RowSharing::Off);
}

// The same with cycle detection off, for comparison.
void BM_EngineAllCoresNoCycles(benchmark::State& state, const BenchPicture& p) {
  const KernelSettings saved = kernelSettings();
  KernelSettings off = saved;
  off.cycles = false;
  setKernelSettings(off);
  runEngine(state, p, allCores(), "engine_nocycles");
  setKernelSettings(saved);
}

void BM_EngineThreads(benchmark::State& state, const BenchPicture& p) {
  const auto threads = static_cast<unsigned>(state.range(0));
  runEngine(state, p, threads, "threads");
}

// The engine on every core for a picture whose rows cost next to nothing: its fixed cost a pass.
void BM_EngineFixedCost(benchmark::State& state) {
  runEngine(state, kTrivial, allCores(), "fixed");
  state.counters["us_per_pass"] = state.counters["picture_s"] * 1e6;
}

std::array<PictureRow, kPictureRows> rowStore{};

// The commit alone: the picture's 350 rows of colours, computed beforehand, plotted through the
// adapter on one thread, as the pass does after the engine gives it each row.
void runCommit(benchmark::State& state, const BenchPicture& p, bool pointByPoint) {
  pc::boot({.adapter = pc::AdapterKind::Ega, .threads = 1});
  egaDriver = EgaDriverState{};
  egaMode = EgaModeState{};
  egaOpen();
  const RowWindow w = windowOf(p);
  std::vector<RowColours> rows(kPictureRows);
  for (int row = 0; row < kPictureRows; ++row)
    escapeRowColours(w, kPictureRows - 1 - row, rows[static_cast<std::size_t>(row)]);
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    int lastColour = -1;
    for (int row = 0; row < kPictureRows; ++row) {
      const RowColours& colours = rows[static_cast<std::size_t>(row)];
      if (pointByPoint) {
        // As the pass committed its rows before egaPlotScreenRow.
        for (int x = 0; x < kPictureColumns; ++x) {
          if (colours[static_cast<std::size_t>(x)] != lastColour) {
            lastColour = colours[static_cast<std::size_t>(x)];
            egaSetColor(static_cast<std::uint8_t>(lastColour));
          }
          egaPlotScreen(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(row));
        }
      } else {
        egaPlotScreenRow(static_cast<std::uint16_t>(row), colours.data(), lastColour);
      }
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += kPictureRows;
  }
  report(state, p, pointByPoint ? "commit_points" : "commit", seconds, rowsDone);
  state.counters["picture_s"] = seconds / static_cast<double>(state.iterations());
  const auto engine = secondsPerRow.find(std::string(p.name) + "engine");
  if (engine != secondsPerRow.end())
    state.counters["commit_vs_engine"] = seconds / static_cast<double>(rowsDone) / engine->second;
}

void BM_CommitOnly(benchmark::State& state, const BenchPicture& p) { runCommit(state, p, false); }
void BM_CommitPointByPoint(benchmark::State& state, const BenchPicture& p) {
  runCommit(state, p, true);
}

void BM_RenderingPassAllCores(benchmark::State& state, const BenchPicture& p) {
  pc::boot({.adapter = pc::AdapterKind::Ega, .threads = allCores()});
  egaDriver = EgaDriverState{};
  egaMode = EgaModeState{};
  for (int r = 0; r < kPictureRows; ++r) picture.rows[r] = &rowStore[static_cast<std::size_t>(r)];
  clearPicture();
  picture.xMin = p.xMin;
  picture.xMax = p.xMax;
  picture.yMin = p.yMin;
  picture.yMax = p.yMax;
  picture.maxIter = p.maxIter;
  egaOpen();
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    picture.linesDone = 0;
    renderPass(steps);
    benchmark::DoNotOptimize(picture.rows[349]->bytes[0]);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += kPictureRows;
  }
  report(state, p, "pass", seconds, rowsDone);
  state.counters["picture_s"] = seconds / static_cast<double>(state.iterations());
  const auto engine = secondsPerRow.find(std::string(p.name) + "engine");
  if (engine != secondsPerRow.end())
    state.counters["pass_vs_engine"] = seconds / static_cast<double>(rowsDone) / engine->second;
}

}  // namespace

#define KERNEL_RUNS(picture, iterations)                          \
  BENCHMARK_CAPTURE(BM_X87, picture, picture)                     \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_Avx2, picture, picture)                    \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_Avx512, picture, picture)                  \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_X87Cycles, picture, picture)               \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_Avx2Cycles, picture, picture)              \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_Avx512Cycles, picture, picture)            \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_RowKernelOneThread, picture, picture)      \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_EngineAllCores, picture, picture)          \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_EngineAllCoresNoSharing, picture, picture) \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_EngineAllCoresNoCycles, picture, picture)  \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations

BENCHMARK_CAPTURE(BM_PerPointKernel, kDefault, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
KERNEL_RUNS(kDefault, ->MinTime(0.5));
BENCHMARK_CAPTURE(BM_EngineThreads, kDefault, kDefault)
    ->ArgName("threads")
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (unsigned threads : {1u, 2u, 4u, 8u})
        if (threads < allCores()) b->Arg(threads);
      b->Arg(allCores());
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_RowKernelOneThread, kTrivial, kTrivial)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_EngineFixedCost)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK_CAPTURE(BM_PerPointKernel, kDeep, kDeep)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
KERNEL_RUNS(kDeep, ->Iterations(2));
BENCHMARK_CAPTURE(BM_CommitPointByPoint, kDefault, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_CommitOnly, kDefault, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_RenderingPassAllCores, kDefault, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderingPassAllCores, kDeep, kDeep)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
