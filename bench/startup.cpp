// A run's fixed cost: the built trolldyp started as a process, against the smallest process this
// machine starts (/bin/true, which loads the C library alone) and against the engine's own time.
// `trolldyp --version` is the start-up alone (the libraries it loads, their initialisation, the
// command line); `render` of the default picture at 640 × 350 is a whole headless run, reported
// beside the row engine's time over the same rows in this process (`vs_engine`) and the process
// minimum (`over_minimum`, the run's time less the minimum, over the engine's).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "bench_folder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "picture/pixel_steps.h"
#include "picture/row_engine.h"

extern char** environ;

namespace {

// Seconds of each kind measured so far in this run, for the ratios.
struct Measured {
  double minimum = 0;
  double engine = 0;
};
Measured measured;

const std::string& benchFolder() { return bench::benchFolder("startup"); }

// Starts the program with these arguments, its output and errors to /dev/null, and waits for it;
// false when it could not start or failed.
bool runProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The wall time of each iteration's run, so that the ratios are of means.
double timeProcess(benchmark::State& state, const std::vector<std::string>& args) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!runProcess(args)) state.SkipWithError(("cannot run " + args[0]).c_str());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
}

void BM_ProcessMinimum(benchmark::State& state) {
  measured.minimum = timeProcess(state, {"/bin/true"});
}

void BM_VersionStart(benchmark::State& state) {
  const double seconds = timeProcess(state, {TROLLDYP_BINARY, "--version"});
  if (measured.minimum > 0) state.counters["vs_minimum"] = seconds / measured.minimum;
}

void BM_EngineAlone640x350(benchmark::State& state) {
  const PixelSteps steps = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  const RowWindow window{-2.11, steps.dx, -1.25, steps.dy, 320};
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RowEngine engine(window, 0, cores);
    for (int row = 0; row < kPictureRows; ++row) benchmark::DoNotOptimize(engine.row(row)[0]);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  measured.engine = total / static_cast<double>(state.iterations());
}

void BM_RenderProcess640x350(benchmark::State& state) {
  const std::string out = benchFolder() + "/render.png";
  const double seconds = timeProcess(state, {TROLLDYP_BINARY, "render", "--quiet", "-o", out});
  if (measured.engine > 0) {
    state.counters["vs_engine"] = seconds / measured.engine;
    state.counters["over_minimum"] = (seconds - measured.minimum) / measured.engine;
  }
}

}  // namespace

BENCHMARK(BM_ProcessMinimum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_VersionStart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_EngineAlone640x350)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RenderProcess640x350)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
