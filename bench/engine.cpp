// The row engine: the whole picture on every core (with row sharing, without it, without cycle
// detection) beside the plain-double reference loop on as many threads (reference_loop.h), for the
// default picture, the deep one inside the set and the boundary one (reference_ratio.h); the
// default picture on 1, 2, 4, 8 and every core, each beside the reference on as many threads,
// for the scaling, and the 1 → 2 thread step pass by pass.
//
// Each run reports `ns_per_iter` and `vs_reference` (reference_ratio.h), its time per row and
// the whole picture's, and `vs_one_thread` (the row kernel on one thread, measured first in the
// same run: the one-thread runs of the deep and boundary pictures take every 25th and 5th row)
// with `per_core` (that ratio over the threads, the calling thread included). The engine's fixed
// cost shows on a picture of limit 1, where every row is trivial: beyond a share of the
// one-thread time, what is measured is getting the threads to work and handing over 350 rows
// (and in parts: the start, the rows, the end).
// Last, the commit alone (the rows plotted through the adapter on one thread), and the whole
// rendering pass on every core as the user waits for it: the engine's rows committed on the
// virtual PC (plots through the adapter, row storage, one key test a row).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/ega_pixels.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "reference_ratio.h"
#include "shell/commands/show_picture.h"

namespace {

using reference::allCores;
using reference::BenchPicture;
using reference::kBoundary;
using reference::kDeep;
using reference::kDefault;
using reference::windowOf;

constexpr BenchPicture kTrivial{"trivial", -2.11, 1.12, -1.25, 1.25, 1, 640, 350, 1};

// Seconds per row of the earlier runs, by picture and kind.
std::map<std::string, double> secondsPerRow;

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, const BenchPicture& p, const char* kind, double seconds,
            std::size_t rows) {
  const double perRow = seconds / static_cast<double>(rows);
  secondsPerRow[std::string(p.name) + kind] = perRow;
  state.counters["ms_per_row"] = perRow * 1e3;
}

// The row kernel the settings choose, on one thread, over the one-thread runs' rows.
void BM_RowKernelOneThread(benchmark::State& state, const BenchPicture& p) {
  const RowWindow w = windowOf(p);
  const std::vector<int> ks = reference::rowsOf(p, true);
  RowColours colours{};
  double seconds = 0;
  std::size_t rowsDone = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int k : ks) escapeRowWith(w, k, colours, kernelSettings());
    benchmark::DoNotOptimize(colours);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += ks.size();
  }
  report(state, p, "kernel", seconds, rowsDone);
  reference::reportCost(state, p, true, 1, seconds, static_cast<long long>(state.iterations()));
}

void BM_Reference(benchmark::State& state, const BenchPicture& p) {
  reference::runReference(state, p, false, static_cast<unsigned>(state.range(0)));
}

// The workers every engine and pass here borrows, as the program's main() lends them to its
// machine for its passes.
RowPool benchPool;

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
      RowEngine engine(benchPool, w, 0, threads, sharing);
      for (int row = 0; row < kPictureRows; ++row) sum += engine.row(row)[kPictureColumns / 2];
    }
    benchmark::DoNotOptimize(sum);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    rowsDone += kPictureRows;
  }
  report(state, p, kind, seconds, rowsDone);
  state.counters["picture_s"] = seconds / static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  if (p.maxIter > 1)
    reference::reportCost(state, p, false, threads, seconds,
                          static_cast<long long>(state.iterations()));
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

// The 1 → 2 thread step measured pass by pass: each iteration one pass on one thread and one on
// two, so that a host whose speed drifts (a shared machine) moves both alike; `speed_up` is the
// one-thread time over the two-thread time, `per_core` that over 2.
void BM_EngineOneToTwoThreads(benchmark::State& state, const BenchPicture& p) {
  const RowWindow w = windowOf(p);
  double seconds[2] = {0, 0};
  for (auto _ : state) {
    for (unsigned threads : {1u, 2u}) {
      const auto start = Clock::now();
      int sum = 0;
      {
        RowEngine engine(benchPool, w, 0, threads);
        for (int row = 0; row < kPictureRows; ++row) sum += engine.row(row)[kPictureColumns / 2];
      }
      benchmark::DoNotOptimize(sum);
      seconds[threads - 1] += std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  const auto passes = static_cast<double>(state.iterations());
  state.counters["one_thread_ms"] = seconds[0] / passes * 1e3;
  state.counters["two_threads_ms"] = seconds[1] / passes * 1e3;
  state.counters["speed_up"] = seconds[0] / seconds[1];
  state.counters["per_core"] = seconds[0] / seconds[1] / 2;
}

// The engine on every core for a picture whose rows cost next to nothing: its fixed cost a pass.
void BM_EngineFixedCost(benchmark::State& state) {
  runEngine(state, kTrivial, allCores(), "fixed");
  state.counters["us_per_pass"] = state.counters["picture_s"] * 1e6;
}

// The same pass in its parts, each the median over the passes: `start_us` the engine's making
// (lending the pool: waking its workers), `rows_us` the 350 rows, `end_us` the engine's end (its
// workers leaving), and `kernel_us` the trivial rows' own work (the one-thread time over the
// threads) within rows_us.
void BM_EngineFixedCostParts(benchmark::State& state) {
  const RowWindow w = windowOf(kTrivial);
  std::vector<double> start, rows, end;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::optional<RowEngine> engine(std::in_place, benchPool, w, 0, allCores());
    const auto t1 = Clock::now();
    int sum = 0;
    for (int row = 0; row < kPictureRows; ++row) sum += engine->row(row)[kPictureColumns / 2];
    const auto t2 = Clock::now();
    engine.reset();
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(sum);
    start.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    rows.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    end.push_back(std::chrono::duration<double, std::micro>(t3 - t2).count());
  }
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["start_us"] = median(start);
  state.counters["rows_us"] = median(rows);
  state.counters["end_us"] = median(end);
  const auto kernel = secondsPerRow.find(std::string(kTrivial.name) + "kernel");
  if (kernel != secondsPerRow.end())
    state.counters["kernel_us"] = kernel->second * kPictureRows * 1e6 / allCores();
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
  pc::boot({.adapter = pc::AdapterKind::Ega, .threads = allCores(), .rowPool = &benchPool});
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
  reference::reportCost(state, p, false, allCores(), seconds,
                        static_cast<long long>(state.iterations()));
  const auto engine = secondsPerRow.find(std::string(p.name) + "engine");
  if (engine != secondsPerRow.end())
    state.counters["pass_vs_engine"] = seconds / static_cast<double>(rowsDone) / engine->second;
}

}  // namespace

#define ENGINE_RUNS(picture, iterations)                          \
  BENCHMARK_CAPTURE(BM_RowKernelOneThread, picture, picture)      \
      ->Unit(benchmark::kMillisecond)                             \
      ->UseRealTime() iterations;                                 \
  BENCHMARK_CAPTURE(BM_Reference, picture, picture)               \
      ->Arg(allCores())                                           \
      ->ArgName("threads")                                        \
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

// 1, 2, 4, 8 threads and every core.
void threadCounts(benchmark::internal::Benchmark* b) {
  for (unsigned threads : {1u, 2u, 4u, 8u})
    if (threads < allCores()) b->Arg(threads);
  b->Arg(allCores());
}

ENGINE_RUNS(kDefault, ->MinTime(0.5));
BENCHMARK_CAPTURE(BM_Reference, kDefault, kDefault)
    ->ArgName("threads")
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);
BENCHMARK_CAPTURE(BM_EngineThreads, kDefault, kDefault)
    ->ArgName("threads")
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK_CAPTURE(BM_EngineOneToTwoThreads, kDefault, kDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RowKernelOneThread, kTrivial, kTrivial)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5);
BENCHMARK(BM_EngineFixedCost)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_EngineFixedCostParts)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
ENGINE_RUNS(kBoundary, ->MinTime(0.5));
ENGINE_RUNS(kDeep, ->Iterations(3));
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
    ->Iterations(3);

BENCHMARK_MAIN();
