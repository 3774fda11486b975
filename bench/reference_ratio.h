// What every benchmark of the exact kernels reports beside its time: its cost per iteration
// (`ns_per_iter`, wall time over the iterations of the full loop, as if no cycle ended a pixel
// early) and that cost as a ratio to the reference loop's (`vs_reference`, reference_loop.h) on
// the same points and as many threads, measured earlier in the same run.
//
// The pictures the benchmarks share: the default one, a deep one inside the set, one on the
// boundary (most of its points take hundreds of steps and then escape), and a poster.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "reference_loop.h"

namespace reference {

// A picture of `columns` × `rows` pixels; runs on one thread take the rows 0, sampleEvery, ...
struct BenchPicture {
  const char* name;
  double xMin, xMax, yMin, yMax;
  std::int16_t maxIter;
  int columns;
  int rows;
  int sampleEvery;
};

constexpr BenchPicture kDefault{"default", -2.11, 1.12, -1.25, 1.25, 320, 640, 350, 1};
constexpr BenchPicture kDeep{"deep", -0.3, 0.1, -0.2, 0.2, 32767, 640, 350, 25};
constexpr BenchPicture kBoundary{"boundary", -0.7487, -0.7413, 0.0998, 0.1042, 2500, 640, 350, 5};
constexpr BenchPicture kPoster{"poster", -2.11, 1.12, -1.25, 1.25, 1000, 8192, 4480, 16};

// The window and steps of the picture, as the program forms them for its size.
inline RowWindow windowOf(const BenchPicture& p) {
  using Ext = long double;
  return RowWindow{p.xMin, static_cast<double>((Ext(p.xMax) - Ext(p.xMin)) / Ext(p.columns)),
                   p.yMin, static_cast<double>((Ext(p.yMax) - Ext(p.yMin)) / Ext(p.rows)),
                   p.maxIter};
}

// The rows k (from the bottom) of the picture, every one or every sampleEvery-th from the top.
inline std::vector<int> rowsOf(const BenchPicture& p, bool sampled) {
  std::vector<int> ks;
  for (int r = 0; r < p.rows; r += sampled ? p.sampleEvery : 1) ks.push_back(p.rows - 1 - r);
  return ks;
}

inline unsigned allCores() { return std::max(1u, std::thread::hardware_concurrency()); }

// The iterations of the full loop over those rows: the steps the exact kernels take plus those
// that cycle detection saves, computed once per picture and sampling, on every core.
inline long long fullIterations(const BenchPicture& p, bool sampled) {
  static std::map<std::string, long long> known;
  const std::string key = std::string(p.name) + (sampled ? "/sampled" : "");
  if (const auto it = known.find(key); it != known.end()) return it->second;
  const RowWindow window = windowOf(p);
  const std::vector<int> ks = rowsOf(p, sampled);
  std::atomic<std::size_t> next{0};
  std::atomic<long long> total{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < allCores(); ++t)
    threads.emplace_back([&] {
      std::vector<std::uint8_t> colours(static_cast<std::size_t>(p.columns));
      KernelStats stats;
      for (std::size_t i; (i = next.fetch_add(1)) < ks.size();)
        escapeWideRowWith(window, ks[i], p.columns, colours.data(), kernelSettings(), &stats);
      total += stats.iterations + stats.iterationsSaved;
    });
  for (std::thread& t : threads) t.join();
  return known[key] = total.load();
}

// Wall seconds per iteration of the reference, by picture, sampling and threads.
inline std::map<std::string, double>& referenceCosts() {
  static std::map<std::string, double> costs;
  return costs;
}

inline std::string costKey(const BenchPicture& p, bool sampled, unsigned threads) {
  return std::string(p.name) + (sampled ? "/sampled/" : "/") + std::to_string(threads);
}

// The reference over the picture's rows (sampled or all) on `threads` threads.
inline void runReference(benchmark::State& state, const BenchPicture& p, bool sampled,
                         unsigned threads) {
  const RowWindow window = windowOf(p);
  const std::vector<int> ks = rowsOf(p, sampled);
  double seconds = 0;
  long long iterations = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    iterations += referenceIterations(window, p.columns, ks, threads);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perIteration = seconds / static_cast<double>(iterations);
  referenceCosts()[costKey(p, sampled, threads)] = perIteration;
  state.counters["ns_per_iter"] = perIteration * 1e9;
  state.counters["threads"] = threads;
}

// The counters of an exact run that took `seconds` in all over `runs` passes of the picture's
// rows (sampled or all) on `threads` threads.
inline void reportCost(benchmark::State& state, const BenchPicture& p, bool sampled,
                       unsigned threads, double seconds, long long runs) {
  const double perIteration =
      seconds / (static_cast<double>(runs) * static_cast<double>(fullIterations(p, sampled)));
  state.counters["ns_per_iter"] = perIteration * 1e9;
  const auto it = referenceCosts().find(costKey(p, sampled, threads));
  if (it != referenceCosts().end()) state.counters["vs_reference"] = perIteration / it->second;
}

}  // namespace reference
