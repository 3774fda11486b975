#include "picture/zoom_window.h"

#include <cmath>
#include <cstdint>

#include "ega/ega_palette.h"
#include "ega/ega_pixels.h"
#include "files/save_load.h"
#include "numeric/extended.h"
#include "picture/picture.h"
#include "picture/printer_dump.h"
#include "picture/renderer.h"
#include "picture/screen_coordinate.h"
#include "platform/bios_data_area.h"
#include "platform/zoom_query.h"
#include "screen/keyboard.h"
#include "shell/status_screen.h"

namespace {

// Key codes of the large moves: Ctrl+Up, Ctrl+keypad minus, Ctrl+keypad 5 and Ctrl+keypad plus,
// also made from the arrow keys while Scroll Lock is on.
constexpr int kLargeUp = -141;
constexpr int kLargeLeft = -142;
constexpr int kLargeRight = -143;
constexpr int kLargeDown = -144;

using Ld = numeric::Ext;

constexpr Ld kLargeStep = 15;

// The half-width starts at 10 pixel steps and + and - change it by one step, so it stays a whole
// number of steps, between 1 and 320. Its running sum carries rounding errors of either sign,
// which would let a test against exactly 320 or 1 steps take one step too many (321 steps, or a
// rectangle without width); the limits are therefore tested half a step inside.
constexpr Ld kLargestHalfWidthTest = 319.5;
constexpr Ld kSmallestHalfWidthTest = 1.5;
constexpr Ld kScreenRows = 350;

// The zoom rectangle and its display state for one showPicture command.
struct ZoomState {
  double zoomCentreX;
  double zoomCentreY;
  double zoomHalfWidth;
  int hidden;
  int blackAndWhite;
};

struct ScreenRect {
  std::uint16_t xl, xr, yt, yb;
};

ScreenRect screenRect(const ZoomState& z, const PixelSteps& f) {
  const double fromLeft = static_cast<double>(Ld(z.zoomCentreX) - picture.xMin);
  const Ld halfHeight = Ld(z.zoomHalfWidth) * f.aspect;
  return {
      screenCoordinate((Ld(fromLeft) - z.zoomHalfWidth) / f.dx),
      screenCoordinate((Ld(fromLeft) + z.zoomHalfWidth) / f.dx),
      screenCoordinate((kScreenRows - (halfHeight + z.zoomCentreY - picture.yMin) / f.dy) - 1),
      screenCoordinate((kScreenRows - ((z.zoomCentreY - halfHeight) - picture.yMin) / f.dy) - 1),
  };
}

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

void switchBlackAndWhite(ZoomState& z, const std::uint8_t (&palette)[16]) {
  z.blackAndWhite = 1 - z.blackAndWhite;
  if (z.blackAndWhite) {
    egaSetPaletteEntry(0, 0);
    for (int i = 1; i < 16; ++i) egaSetPaletteEntry(static_cast<std::uint8_t>(i), 7);
  } else {
    for (int i = 0; i < 16; ++i) egaSetPaletteEntry(static_cast<std::uint8_t>(i), palette[i]);
  }
}

void actOnKey(int key, ZoomState& z, const PixelSteps& f, const std::uint8_t (&palette)[16]) {
  double& cx = z.zoomCentreX;
  double& cy = z.zoomCentreY;
  double& hw = z.zoomHalfWidth;
  switch (key) {
    case 'D':
    case 'd': printerDump(); break;
    case 'H':
    case 'h': z.hidden = 1 - z.hidden; break;
    case 'B':
    case 'b': switchBlackAndWhite(z, palette); break;
    case '+':
      if (kLargestHalfWidthTest * f.dx > hw) hw = static_cast<double>(Ld(f.dx) + hw);
      break;
    case '-':
      if (hw > kSmallestHalfWidthTest * f.dx) hw = static_cast<double>(Ld(hw) - f.dx);
      break;
    case kKeyLeft:
      if (cx > picture.xMin) cx = static_cast<double>(Ld(cx) - f.dx);
      break;
    case kKeyRight:
      if (cx < picture.xMax) cx = static_cast<double>(Ld(f.dx) + cx);
      break;
    case kKeyUp:
      if (cy < picture.yMax) cy = static_cast<double>(Ld(f.dy) + cy);
      break;
    case kKeyDown:
      if (cy > picture.yMin) cy = static_cast<double>(Ld(cy) - f.dy);
      break;
    case kLargeLeft: {
      const double s = static_cast<double>(kLargeStep * f.dx);
      if (Ld(cx) - s > picture.xMin) cx = static_cast<double>(Ld(cx) - s);
      break;
    }
    case kLargeRight: {
      const double s = static_cast<double>(kLargeStep * f.dx);
      if (Ld(cx) + s < picture.xMax) cx = static_cast<double>(Ld(s) + cx);
      break;
    }
    case kLargeUp: {
      const double s = static_cast<double>(kLargeStep * f.dy);
      if (Ld(cy) + s < picture.yMax) cy = static_cast<double>(Ld(s) + cy);
      break;
    }
    case kLargeDown: {
      const double s = static_cast<double>(kLargeStep * f.dy);
      if (Ld(cy) - s > picture.yMin) cy = static_cast<double>(Ld(cy) - s);
      break;
    }
    case kKeyHome: cx = picture.xMin; break;
    case kKeyEnd: cx = picture.xMax; break;
    case kKeyPgUp: cy = picture.yMax; break;
    case kKeyPgDn: cy = picture.yMin; break;
    default: break;
  }
}

// The coordinate window that the rectangle stands for.
struct ZoomedWindow {
  double xMin, xMax, yMin, yMax;
};

ZoomedWindow zoomedWindow(const ZoomState& z, const PixelSteps& f) {
  const double h = static_cast<double>(Ld(z.zoomHalfWidth) * f.aspect);
  return {
      static_cast<double>(Ld(z.zoomCentreX) - z.zoomHalfWidth),
      static_cast<double>(Ld(z.zoomCentreX) + z.zoomHalfWidth),
      static_cast<double>(Ld(z.zoomCentreY) - h),
      static_cast<double>(Ld(h) + z.zoomCentreY),
  };
}

// A window without width has an infinite or undefined aspect ratio, so its rectangle has no
// usable height: such a zoom (or one whose edges overflow the double range) would give edges that
// are not numbers, and it is not made.
bool usableWindow(const ZoomedWindow& w) {
  return std::isfinite(w.xMin) && std::isfinite(w.xMax) && std::isfinite(w.yMin) &&
         std::isfinite(w.yMax);
}

void commitZoom(const ZoomedWindow& w) {
  picture.xMin = w.xMin;
  picture.xMax = w.xMax;
  picture.yMin = w.yMin;
  picture.yMax = w.yMax;
  picture.linesDone = 0;
  picture.timeUsed = 0;
  showStatus();
}

// The zoom window that is running, for the platform's read-only zoom query.
struct LiveZoom {
  const ZoomState* zoom = nullptr;
  const PixelSteps* steps = nullptr;

  bool operator==(const LiveZoom&) const = default;
};
LiveZoom liveZoom;

bool describeZoom(pc::ZoomView& view) {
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
  return true;
}

// Registers the query for the key loop's lifetime, also when the run ends inside it.
class ZoomQueryScope {
 public:
  ZoomQueryScope(const ZoomState& zoom, const PixelSteps& steps) {
    liveZoom = {&zoom, &steps};
    pc::setZoomQuery(describeZoom);
  }
  ~ZoomQueryScope() {
    pc::setZoomQuery(nullptr);
    liveZoom = {};
  }
  ZoomQueryScope(const ZoomQueryScope&) = delete;
  ZoomQueryScope& operator=(const ZoomQueryScope&) = delete;
};

}  // namespace

void liveZoomReset() { liveZoom = LiveZoom{}; }
bool liveZoomAtStart() { return liveZoom == LiveZoom{}; }

void runZoomWindow(const PixelSteps& frame, const std::uint8_t (&palette)[16]) {
  ZoomState z = {
      static_cast<double>((Ld(picture.xMax) + picture.xMin) / 2),
      static_cast<double>((Ld(picture.yMax) + picture.yMin) / 2),
      static_cast<double>((Ld(picture.xMax) - picture.xMin) / 64),
      0,
      0,
  };
  int key = 0;
  int stop = 0;
  {
    const ZoomQueryScope query(z, frame);
    while (!stop) {
      const ScreenRect r = screenRect(z, frame);
      if (z.hidden == 0) toggleCornerMarks(r);
      key = mapScrollLock(kbdGetKey());
      if (z.hidden == 0) toggleCornerMarks(r);
      if (key == kKeyEnter || key == kKeyEsc) stop = 1;
      else actOnKey(key, z, frame, palette);
    }
  }

  leaveGraphics();
  if (key == kKeyEsc) return;
  const ZoomedWindow next = zoomedWindow(z, frame);
  if (!usableWindow(next)) return;
  if (!offerSave()) return;
  commitZoom(next);
}
