// The dump and snapshot writers on random machine states: a video mode the BIOS sets (text of 25,
// 43 or 50 rows, monochrome text, or the 640 × 350 graphics mode), then the input over the text
// or plane memory, the CRT controller's start and cursor, the palette and the BIOS cursor and
// page. The dump must be JSON of the screen's size, the snapshot a PNG of the frame's size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/common/dump.h"
#include "frontend/png/png_file.h"
#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

const render::Fonts& fonts() {
  static const render::Fonts loaded = [] {
    std::string error;
    auto found = render::loadFonts(error);
    if (!found) std::abort();  // the console fonts (console-data) are needed
    return std::move(*found);
  }();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const std::uint8_t choice = in.byte();
  pc::MachineConfig config;
  const int kinds[] = {0, 1, 2, 3};
  const int kind = kinds[choice % 4];
  config.adapter = kind == 3 ? pc::AdapterKind::Mono : pc::AdapterKind::Vga;
  config.startupRows = (choice >> 2) % 3 == 0 ? 25 : (choice >> 2) % 3 == 1 ? 43 : 50;
  if (kind == 3) config.startupRows = 25;
  pc::boot(config);
  if (kind == 2) bios::setVideoMode(0x10);
  pc::Machine& m = pc::machine();

  m.ega.crtc.startHigh = in.byte();
  m.ega.crtc.startLow = in.byte();
  m.ega.crtc.cursorHigh = in.byte();
  m.ega.crtc.cursorLow = in.byte();
  m.ega.crtc.cursorStart = in.byte();
  m.ega.crtc.cursorEnd = in.byte();
  for (std::uint8_t& entry : m.ega.attribute.palette) entry = in.byte() & 0x3F;
  const std::uint16_t cursor = static_cast<std::uint16_t>(in.byte() << 8 | in.byte());
  bda::writeWord(static_cast<std::uint16_t>(0x50), cursor);  // the cursor of page 0
  // The rest of the input over the memory the mode shows.
  if (m.ega.geometry.graphics) {
    for (std::uint32_t i = 0; in.at < size; ++i)
      m.ega.planes[i % 4][(i / 4) % pc::kPlaneSize] = in.byte();
  } else {
    const std::uint16_t segment =
        m.ega.geometry.monochrome ? pc::kMonoTextSegment : pc::kColourTextSegment;
    for (std::uint16_t offset = 0; in.at < size; ++offset)
      pc::writeByte(pc::FarPtr{segment, offset}, in.byte());
  }

  const nlohmann::ordered_json dump = frontend::machineDump();
  const std::string text = dump.dump(2);
  if (nlohmann::json::parse(text, nullptr, false).is_discarded()) std::abort();
  if (m.ega.geometry.graphics) {
    if (dump["pixels"].size() != m.ega.geometry.height) std::abort();
  } else if (dump["text"].size() != m.ega.geometry.rows) {
    std::abort();
  }
  const render::Frame frame = render::renderFrame(m.hardware(), fonts());
  std::string error;
  const auto png = png::encodePng(frame, error);
  if (!png || png->size() < 8 || std::memcmp(png->data(), "\x89PNG", 4) != 0) std::abort();
  return 0;
}
