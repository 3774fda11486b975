// Turns the machine's display state into a finished RGB frame, the picture the monitor shows:
// the text modes from text memory through a screen font and the palette, mode 10h from the bit
// planes through the palette. Frontends only ever receive such frames.
//
// The adapter's registers decide what shows: the CRTC start address (the displayed page), the
// cursor location and shape, the underline location (monochrome), the 16 palette registers.
// Not drawn: the overscan border, smooth scrolling, split screens.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/render/colour.h"
#include "frontend/render/font.h"
#include "platform/machine.h"

namespace render {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width × height pixels, 3 bytes each, rows top to bottom

  Rgb at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The two phases of the hardware's blinking: blinking characters and the cursor each show in
// their visible phase only. Snapshots use the visible phase of both.
struct Phase {
  bool blinkVisible = true;
  bool cursorVisible = true;
};

// The text cursor as the CRTC shows it: the cell (counted from the displayed page's first cell)
// and the scan lines drawn. Nothing in mode 10h, when the cursor is switched off, when it lies
// outside the displayed page, or when its first line is below the cell.
struct CursorView {
  int cell = 0;
  int firstLine = 0;
  int lastLine = 0;
};
std::optional<CursorView> visibleCursor(const pc::Hardware& hardware);

// Renders the machine's screen into `out` (resized as needed, so a frontend can reuse one frame).
void renderFrame(const pc::Hardware& hardware, const Fonts& fonts, Phase phase, Frame& out);
Frame renderFrame(const pc::Hardware& hardware, const Fonts& fonts, Phase phase = {});

}  // namespace render
