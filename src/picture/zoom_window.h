// The zoom window on the graphics screen: corner marks around a rectangle with the picture's
// height-to-width ratio, moved and sized with the keyboard; Return makes it the new coordinate
// window, Esc returns to the menu. Also black and white, hiding the marks and the printer dump.
#pragma once

#include <cstdint>

// What showPicture computed once for the command: the pixel steps, the window's height-to-width
// ratio and the command's copy of the default palette.
struct ZoomFrame {
  double dx;
  double dy;
  double aspect;
  std::uint8_t palette[16];
};

void runZoomWindow(const ZoomFrame& frame);
