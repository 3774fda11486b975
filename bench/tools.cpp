// The tools beside what they are built on: render of the default picture at 640 × 350 against
// the row engine alone over the same rows; render at 3840 × 2100 against its band of threads
// computing the same rows without writing them, and against the row engine over the same points;
// a poster (8192 × 4480 of the default window at limit 1000) against the plain-double reference
// loop on every core (reference_loop.h) and against its band of threads alone, on every core
// and on one thread; printout of the program's 28,748-byte printer stream to a PNG sheet at
// 300 dpi. The tool's share is the ratio of each pair: `vs_band` is the render's time over its
// band's, `scaling` the one-thread render's time over the render's on every core.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "picture/pixel_steps.h"
#include "picture/row_engine.h"
#include "reference_ratio.h"
#include "tools/band_renderer.h"
#include "tools/tools.h"

namespace {

const std::string& benchFolder() { return bench::benchFolder("tools"); }

unsigned cores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

int runTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  static char name[] = "trolldyp";
  argv.push_back(name);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return tools::runTool(static_cast<int>(argv.size() - 1), argv.data()).value_or(-1);
}

void BM_EngineAlone640x350(benchmark::State& state) {
  const PixelSteps steps = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  const RowWindow window{-2.11, steps.dx, -1.25, steps.dy, 320};
  for (auto _ : state) {
    RowEngine engine(window, 0, cores());
    for (int row = 0; row < kPictureRows; ++row) benchmark::DoNotOptimize(engine.row(row)[0]);
  }
}

void BM_RenderTool640x350(benchmark::State& state) {
  const std::string out = benchFolder() + "/render.png";
  for (auto _ : state)
    if (runTool({"render", "--quiet", "-o", out}) != 0) state.SkipWithError("render failed");
}

void BM_BandAlone3840x2100(benchmark::State& state) {
  const RowWindow window = tools::toolRowWindow({-2.11, 1.12, -1.25, 1.25}, 320, 3840, 2100);
  for (auto _ : state) {
    tools::BandRenderer rows(window, 3840, 2100, cores());
    for (int r = 0; r < 2100; ++r) benchmark::DoNotOptimize(rows.row(r)[0]);
  }
}

// The row engine over the same points, as 6 × 6 tiles of 640 × 350 (the engine's rows are 640
// wide; each tile's corner is rounded once, so the points are the same up to that rounding): the
// engine's time for the work of a 3840 × 2100 render.
void BM_EngineTiles3840x2100(benchmark::State& state) {
  const RowWindow whole = tools::toolRowWindow({-2.11, 1.12, -1.25, 1.25}, 320, 3840, 2100);
  for (auto _ : state)
    for (int ty = 0; ty < 6; ++ty)
      for (int tx = 0; tx < 6; ++tx) {
        RowWindow tile = whole;
        tile.xMin = whole.xMin + tx * kPictureColumns * whole.dx;
        tile.yMin = whole.yMin + ty * kPictureRows * whole.dy;
        RowEngine engine(tile, 0, cores());
        for (int row = 0; row < kPictureRows; ++row) benchmark::DoNotOptimize(engine.row(row)[0]);
      }
}

void BM_RenderTool3840x2100(benchmark::State& state) {
  const std::string out = benchFolder() + "/big.png";
  for (auto _ : state)
    if (runTool({"render", "--quiet", "--size", "3840x2100", "-o", out}) != 0)
      state.SkipWithError("render failed");
}

using reference::kPoster;

double posterBandSeconds = 0;
double posterRenderOneThreadSeconds = 0;

void BM_ReferencePoster(benchmark::State& state) {
  reference::runReference(state, kPoster, false, static_cast<unsigned>(state.range(0)));
}

void BM_BandAlonePoster(benchmark::State& state) {
  const RowWindow window = reference::windowOf(kPoster);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tools::BandRenderer rows(window, kPoster.columns, kPoster.rows, cores());
    for (int r = 0; r < kPoster.rows; ++r) benchmark::DoNotOptimize(rows.row(r)[0]);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  posterBandSeconds = seconds / static_cast<double>(state.iterations());
  reference::reportCost(state, kPoster, false, cores(), seconds,
                        static_cast<long long>(state.iterations()));
}

std::vector<std::string> posterArguments(unsigned threads, const std::string& out) {
  return {"render", "--quiet",   "--max-iter", "1000",
          "--size", "8192x4480", "--threads",  std::to_string(threads),
          "-o",     out};
}

void BM_RenderToolPosterOneThread(benchmark::State& state) {
  const std::string out = benchFolder() + "/poster1.png";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (runTool(posterArguments(1, out)) != 0) state.SkipWithError("render failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  posterRenderOneThreadSeconds = seconds / static_cast<double>(state.iterations());
  reference::reportCost(state, kPoster, false, 1, seconds,
                        static_cast<long long>(state.iterations()));
}

void BM_RenderToolPoster(benchmark::State& state) {
  const std::string out = benchFolder() + "/poster.png";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (runTool(posterArguments(cores(), out)) != 0) state.SkipWithError("render failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perRun = seconds / static_cast<double>(state.iterations());
  reference::reportCost(state, kPoster, false, cores(), seconds,
                        static_cast<long long>(state.iterations()));
  if (posterBandSeconds > 0) state.counters["vs_band"] = perRun / posterBandSeconds;
  if (posterRenderOneThreadSeconds > 0)
    state.counters["scaling"] = posterRenderOneThreadSeconds / perRun;
}

// The stream the zoom window's D sends for the default picture: bands of eight rows as ESC L
// graphics lines of 640 columns, a dot for every black pixel.
std::vector<std::uint8_t> programPrinterStream() {
  const PixelSteps steps = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  const RowWindow window{-2.11, steps.dx, -1.25, steps.dy, 320};
  std::vector<RowColours> rows(kPictureRows);
  for (int r = 0; r < kPictureRows; ++r) escapeRowColours(window, kPictureRows - 1 - r, rows[r]);
  std::vector<std::uint8_t> s = {'\r', '\n', '\n', 0x1B, 'A', 8, 0x1B, '2'};
  for (int band = 0; band < kPictureRows - 1; band += 8) {
    s.insert(s.end(), 7, ' ');
    s.insert(s.end(), {0x1B, 'L', 640 % 256, 640 / 256});
    for (int x = 0; x < kPictureColumns; ++x) {
      std::uint8_t byte = 0;
      for (int k = 0; k < 8 && band + k < kPictureRows; ++k)
        if (rows[band + k][x] == 0) byte |= static_cast<std::uint8_t>(0x80 >> k);
      s.push_back(byte);
    }
    s.insert(s.end(), {'\r', '\n'});
  }
  s.insert(s.end(), {0x1B, 'A', 12, 0x1B, '2', '\r', '\n', '\n'});
  return s;
}

void BM_Printout300dpi(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = programPrinterStream();
  if (stream.size() != 28748) state.SkipWithError("the stream is not the program's 28,748 bytes");
  const std::string in = benchFolder() + "/LPT1.PRN";
  std::FILE* file = std::fopen(in.c_str(), "wb");
  std::fwrite(stream.data(), 1, stream.size(), file);
  std::fclose(file);
  const std::string out = benchFolder() + "/sheet.png";
  for (auto _ : state)
    if (runTool({"printout", in, "-o", out}) != 0) state.SkipWithError("printout failed");
}

}  // namespace

BENCHMARK(BM_EngineAlone640x350)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTool640x350)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandAlone3840x2100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EngineTiles3840x2100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderTool3840x2100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReferencePoster)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(cores())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_BandAlonePoster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderToolPosterOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_RenderToolPoster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Printout300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
