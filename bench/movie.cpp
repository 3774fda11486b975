// trolldyp movie's dive: 10 s at 25 fps, 640 × 350, from the default window into the seahorse
// valley (−0.7453, 0.1127) down to a width of 1e-6 at limit 2500, computed and encoded as a GIF.
// The whole tool (its time against the movie's 10 s), the frames alone and the GIF encoding alone
// (the encoding's share is its time over the whole's; it runs beside the computing), and the
// tool's peak memory, from a run of the binary beside this benchmark.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "bench_folder.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/movie_encoder.h"
#include "tools/movie_frames.h"
#include "tools/movie_plan.h"
#include "tools/tools.h"

namespace {

constexpr int kFrames = 250;
constexpr double kSeconds = 10;

const std::string& benchFolder() { return bench::benchFolder("movie"); }

unsigned cores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

// The dive's last window: width 1e-6 at the default window's aspect ratio, so that the path is
// van Wijk and Nuij's.
std::string diveTarget() {
  const double cx = -0.7453, cy = 0.1127, w = 1e-6, h = w * 2.5 / 3.23;
  char text[160];
  std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g", cx - w / 2, cx + w / 2, cy - h / 2,
                cy + h / 2);
  return text;
}

std::vector<std::string> diveArguments(const std::string& output) {
  return {"movie", "--to",  diveTarget(), "--max-iter", "2500", "--seconds",
          "10",    "--fps", "25",         "--quiet",    "-o",   output};
}

tools::MoviePlan divePlan() {
  const double cx = -0.7453, cy = 0.1127, w = 1e-6, h = w * 2.5 / 3.23;
  return tools::MoviePlan({{{-2.11, 1.12, -1.25, 1.25}, std::nullopt},
                           {{cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2}, std::nullopt}},
                          kFrames, tools::LimitSchedule{2500, 2500}, 350);
}

int runTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  static char name[] = "trolldyp";
  argv.push_back(name);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return tools::runTool(static_cast<int>(argv.size() - 1), argv.data()).value_or(-1);
}

// The binary beside this benchmark, run once; its peak resident memory in MiB.
void BM_MovieDiveGifPeakMemory(benchmark::State& state) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string binary =
      std::filesystem::path(std::string(self, n > 0 ? std::size_t(n) : 0)).parent_path() /
      "trolldyp";
  double peakMiB = 0;
  for (auto _ : state) {
    std::vector<std::string> args = diveArguments(benchFolder() + "/peak.gif");
    const pid_t child = ::fork();
    if (child == 0) {
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the movie failed");
    peakMiB = usage.ru_maxrss / 1024.0;
  }
  state.counters["peak_MiB"] = peakMiB;
}

void BM_MovieDiveGif(benchmark::State& state) {
  const std::string out = benchFolder() + "/dive.gif";
  for (auto _ : state)
    if (runTool(diveArguments(out)) != 0) state.SkipWithError("movie failed");
  state.counters["of_movie_length"] = benchmark::Counter(
      state.iterations() * kSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MovieDiveFramesAlone(benchmark::State& state) {
  const tools::MoviePlan plan = divePlan();
  for (auto _ : state) {
    tools::MovieFrames frames(plan, 640, 350, cores());
    for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(frames.frame(i)[0]);
  }
}

void BM_MovieDiveGifEncodingAlone(benchmark::State& state) {
  const tools::MoviePlan plan = divePlan();
  std::vector<std::vector<std::uint8_t>> frames;
  {
    tools::MovieFrames computed(plan, 640, 350, cores());
    for (int i = 0; i < kFrames; ++i) {
      const std::uint8_t* f = computed.frame(i);
      frames.emplace_back(f, f + 640 * 350);
    }
  }
  tools::MovieOutput output;
  output.path = benchFolder() + "/encoded.gif";
  output.layout = tools::FrameLayout{640, 350, false, 1};
  output.frames = kFrames;
  for (auto _ : state) {
    auto encoder = tools::openMovieEncoder(tools::MovieFormat::Gif, output);
    for (const auto& f : frames) encoder->addFrame(f.data());
    encoder->finish();
    encoder->commit();
  }
}

}  // namespace

BENCHMARK(BM_MovieDiveGifPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MovieDiveGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MovieDiveFramesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MovieDiveGifEncodingAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
