// The adapter's pixel path as the graphics driver uses it: one bit-mask output and one
// read-modify-write of display memory per pixel; and the frontends' read-back of a whole frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/bios_video.h"
#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

void setUpGraphics() {
  pc::boot({});
  bios::setVideoMode(0x10);
  pc::outw(pc::kGraphicsIndexPort, 0x0F01);  // enable set/reset on all planes
}

void BM_PlotFullScreen(benchmark::State& state) {
  setUpGraphics();
  for (auto _ : state) {
    for (std::uint16_t y = 0; y < 350; ++y) {
      for (std::uint16_t x = 0; x < 640; ++x) {
        pc::outw(pc::kGraphicsIndexPort,
                 static_cast<std::uint16_t>(((x ^ y) & 0x0F) << 8));  // set/reset
        pc::outw(pc::kGraphicsIndexPort, static_cast<std::uint16_t>((0x80 >> (x & 7)) << 8 | 0x08));
        const pc::FarPtr at{pc::kGraphicsSegment, static_cast<std::uint16_t>(y * 80 + (x >> 3))};
        pc::writeByte(at, pc::readByte(at));
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(BM_PlotFullScreen)->Unit(benchmark::kMillisecond);

void BM_ReadBackFrame(benchmark::State& state) {
  setUpGraphics();
  const pc::EgaAdapter& ega = pc::machine().ega;
  for (auto _ : state) {
    unsigned sum = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) sum += pc::ega::pixelAt(ega, 0, x, y);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(BM_ReadBackFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
