/*
 * Runs the key loop behind the zoom rectangle and applies its result. Each pass of runZoomWindow
 * derives the screen rectangle from the zoom state, inverts the corner marks in, waits for a key,
 * inverts them out again and only then lets the key change anything. Once the loop has ended and
 * the text screen is back, the picture's coordinates change only if several checks pass. Beside
 * this, liveZoom points at the loop's local state so that describeZoomWindow can report it while a
 * key is awaited.
 */
#include "shell/commands/zoom_window.h"

#include <cstdint>

#include "ega/ega_palette.h"
#include "ega/ega_pixels.h"
#include "picture/picture.h"
#include "picture/printer_dump.h"
#include "picture/zoom_geometry.h"
#include "platform/bios_data_area.h"
#include "platform/program_view.h"
#include "screen/keyboard.h"
#include "shell/commands/graphics_screen.h"
#include "shell/commands/save_load.h"
#include "shell/status_screen.h"

namespace {

// The display state of the zoom window for one showPicture command, beside its rectangle.
struct ZoomMarks {
  int hidden;
  int blackAndWhite;
};

// XOR with 0x0F is its own inverse: colour 5 becomes 10, and the next call turns 10 back into 5,
// so no copy of the picture under the marks is needed.
void invertPixel(std::uint16_t x, std::uint16_t y) {
  const int colour = egaGetPixel(x, y);
  egaPlotColor(x, y, static_cast<std::uint8_t>(colour ^ 0x0F));
}

// Drawing and erasing the corner marks are the same inversion of the same pixels.
void toggleCornerMarks(const ScreenRect& r) {
  for (std::uint16_t k = 0; k <= 4; ++k) {
    invertPixel(static_cast<std::uint16_t>(r.xl + k), r.yt);
    invertPixel(static_cast<std::uint16_t>(r.xr - k), r.yt);
    invertPixel(static_cast<std::uint16_t>(r.xl + k), r.yb);
    invertPixel(static_cast<std::uint16_t>(r.xr - k), r.yb);
  }
  // At k = 0 this loop inverts the four corner pixels a second time, so they keep their picture
  // colour and each arm shows as the four pixels beside its corner.
  for (std::uint16_t k = 0; k <= 4; ++k) {
    invertPixel(r.xl, static_cast<std::uint16_t>(r.yt + k));
    invertPixel(r.xl, static_cast<std::uint16_t>(r.yb - k));
    invertPixel(r.xr, static_cast<std::uint16_t>(r.yt + k));
    invertPixel(r.xr, static_cast<std::uint16_t>(r.yb - k));
  }
}

int mapScrollLock(int key) {
  if (!bda::scrollLock()) return key;
  switch (key) {
    case kKeyDown: return kLargeDown;
    case kKeyRight: return kLargeRight;
    case kKeyLeft: return kLargeLeft;
    case kKeyUp: return kLargeUp;
    default: return key;
  }
}

// Works through the palette alone, so the pixel values stay as computed and switching back only
// has to write the 16 saved entries again.
void switchBlackAndWhite(ZoomMarks& m, const std::uint8_t (&palette)[16]) {
  m.blackAndWhite = 1 - m.blackAndWhite;
  if (m.blackAndWhite) {
    egaSetPaletteEntry(0, 0);
    for (int i = 1; i < 16; ++i) egaSetPaletteEntry(static_cast<std::uint8_t>(i), 7);
  } else {
    for (int i = 0; i < 16; ++i) egaSetPaletteEntry(static_cast<std::uint8_t>(i), palette[i]);
  }
}

// Called with the marks already inverted out, so printerDump meets a screen without them and a
// change of `hidden` cannot leave a drawn set behind.
void actOnKey(int key, ZoomState& z, ZoomMarks& m, const PixelSteps& f,
              const std::uint8_t (&palette)[16]) {
  switch (key) {
    case 'D':
    case 'd': printerDump(); break;
    case 'H':
    case 'h': m.hidden = 1 - m.hidden; break;
    case 'B':
    case 'b': switchBlackAndWhite(m, palette); break;
    default: moveZoom(key, z, f); break;
  }
}

void commitZoom(const ZoomedWindow& w) {
  picture.xMin = w.xMin;
  picture.xMax = w.xMax;
  picture.yMin = w.yMin;
  picture.yMax = w.yMax;
  // The counters describe rows of the old window, so they restart at zero before showStatus prints
  // them.
  picture.linesDone = 0;
  picture.timeUsed = 0;
  showStatus();
}

// The zoom window that is running, for the program's read-only view.
struct LiveZoom {
  const ZoomState* zoom = nullptr;
  const PixelSteps* steps = nullptr;
  // The rectangle whose corner marks are drawn, and whether they are in the picture now.
  std::uint16_t markLeft = 0, markRight = 0, markTop = 0, markBottom = 0;
  bool marksShown = false;

  bool operator==(const LiveZoom&) const = default;
};
LiveZoom liveZoom;

// Keeps the running zoom window for the key loop's lifetime, also when the run ends inside it.
class LiveZoomScope {
 public:
  LiveZoomScope(const ZoomState& zoom, const PixelSteps& steps) { liveZoom = {&zoom, &steps}; }
  ~LiveZoomScope() { liveZoom = {}; }
  LiveZoomScope(const LiveZoomScope&) = delete;
  LiveZoomScope& operator=(const LiveZoomScope&) = delete;
};

}  // namespace

bool describeZoomWindow(pc::ZoomView& view) {
  // With no key loop running the pointers are null and `view` is left untouched.
  if (!liveZoom.zoom || !liveZoom.steps) return false;
  view.centreX = liveZoom.zoom->zoomCentreX;
  view.centreY = liveZoom.zoom->zoomCentreY;
  view.halfWidth = liveZoom.zoom->zoomHalfWidth;
  view.dx = liveZoom.steps->dx;
  view.dy = liveZoom.steps->dy;
  view.xMin = picture.xMin;
  view.xMax = picture.xMax;
  view.yMin = picture.yMin;
  view.yMax = picture.yMax;
  view.markLeft = liveZoom.markLeft;
  view.markRight = liveZoom.markRight;
  view.markTop = liveZoom.markTop;
  view.markBottom = liveZoom.markBottom;
  view.marksShown = liveZoom.marksShown;
  return true;
}

void liveZoomReset() { liveZoom = LiveZoom{}; }
bool liveZoomAtStart() { return liveZoom == LiveZoom{}; }

void runZoomWindow(const PixelSteps& frame, const std::uint8_t (&palette)[16]) {
  ZoomState z = startZoom();
  ZoomMarks marks = {0, 0};
  int key = 0;
  int stop = 0;
  {
    // The inner block ends this scope while z still exists, so liveZoom never holds a dangling
    // pointer, and the zoom is no longer reported during the save question.
    const LiveZoomScope live(z, frame);
    while (!stop) {
      const ScreenRect r = zoomScreenRect(z, frame);
      if (marks.hidden == 0) toggleCornerMarks(r);
      liveZoom.markLeft = r.xl;
      liveZoom.markRight = r.xr;
      liveZoom.markTop = r.yt;
      liveZoom.markBottom = r.yb;
      liveZoom.marksShown = marks.hidden == 0;
      key = mapScrollLock(kbdGetKey());
      liveZoom.marksShown = false;
      // Must use the same r and the same hidden flag as the drawing above; both can change only in
      // actOnKey, which comes after.
      if (marks.hidden == 0) toggleCornerMarks(r);
      if (key == kKeyEnter || key == kKeyEsc) stop = 1;
      else actOnKey(key, z, marks, frame, palette);
    }
  }

  leaveGraphics();
  if (key == kKeyEsc) return;
  const ZoomedWindow next = zoomedWindow(z, frame);
  // Tested before offerSave, so no save question appears for a window that would be refused
  // anyway.
  if (!usableWindow(next)) return;
  if (!offerSave()) return;
  commitZoom(next);
}
