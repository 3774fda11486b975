// How long the renderer takes for one frame: a full text screen and a full mode 10h screen. A
// window at 60 Hz needs a frame in well under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "frontend/render/frame.h"
#include "platform/bios_video.h"
#include "platform/memory.h"

namespace {

// Loads the fonts on the first call and gives both benchmarks the same copy; a failed load prints
// its error and ends the process with status 1.
const render::Fonts& fonts() {
  static const render::Fonts loaded = [] {
    std::string error;
    auto f = render::loadFonts(error);
    if (!f) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    return *f;
  }();
  return loaded;
}

void TextFrame(benchmark::State& state) {
  pc::boot({});
  for (std::uint16_t cell = 0; cell < 2000; ++cell) {
    // Even offsets take the character, odd ones its attribute, both cut to a byte: cell 300 gets
    // character 44 and attribute 52 (2100 mod 256).
    pc::writeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(cell * 2)},
                  static_cast<std::uint8_t>(cell));
    pc::writeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(cell * 2 + 1)},
                  static_cast<std::uint8_t>(cell * 7));
  }
  render::Frame frame;
  for (auto _ : state) {
    render::renderFrame(pc::machine(), fonts(), {true, true}, frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(TextFrame)->Unit(benchmark::kMicrosecond);

void GraphicsFrame(benchmark::State& state) {
  pc::boot({});
  bios::setVideoMode(0x10);
  std::uint32_t seed = 1;
  // Filled after the mode set, since a BIOS mode set normally clears display memory. The top byte
  // is kept because the generator's low bits repeat quickly; the fixed seed gives the same bytes
  // every run, starting with 60.
  for (auto& plane : pc::machine().ega.planes)
    for (std::uint8_t& b : plane)
      b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  render::Frame frame;
  for (auto _ : state) {
    render::renderFrame(pc::machine(), fonts(), {true, true}, frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}
BENCHMARK(GraphicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
