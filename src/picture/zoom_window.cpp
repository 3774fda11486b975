#include "picture/zoom_window.h"

#include "picture/renderer.h"
#include "screen/keyboard.h"

// For now the zoom window waits for one key and goes back to the text screen.
void runZoomWindow(const PixelSteps& steps, const std::uint8_t (&palette)[16]) {
  (void)steps;
  (void)palette;
  kbdGetKey();
  leaveGraphics();
}
