/*
 * Keeps a zoom rectangle as a centre and half-width in plane units, judged against the global
 * picture's window, which is read but not changed here. startZoom gives the first state and
 * moveZoom alters it key by key; zoomScreenRect and zoomedWindow derive screen marks and plane
 * edges from it afresh. The pixel steps passed in must belong to the window that picture holds at
 * that time, since limits and positions mix the two.
 */
#include "picture/zoom_geometry.h"

#include <cmath>

#include "numeric/extended.h"
#include "picture/picture.h"
#include "picture/screen_coordinate.h"
#include "screen/keyboard.h"

namespace {

using Ld = numeric::Ext;

constexpr Ld kLargeStep = kLargeSteps;

// The half-width starts at 10 pixel steps and + and - change it by one step, so it stays a whole
// number of steps, between 1 and 320. Its running sum carries rounding errors of either sign,
// which would let a test against exactly 320 or 1 steps take one step too many (321 steps, or a
// rectangle without width); the limits are therefore tested half a step inside.
constexpr Ld kLargestHalfWidthTest = kMostHalfWidth - 0.5;
constexpr Ld kSmallestHalfWidthTest = kLeastHalfWidth + 0.5;
constexpr Ld kScreenRows = 350;

}  // namespace

// A window from -2 to 2 across gives centre 0 and half-width 4 / 64 = 0.0625.
ZoomState startZoom() {
  return {
      static_cast<double>((Ld(picture.xMax) + picture.xMin) / 2),
      static_cast<double>((Ld(picture.yMax) + picture.yMin) / 2),
      static_cast<double>((Ld(picture.xMax) - picture.xMin) / 64),
  };
}

ScreenRect zoomScreenRect(const ZoomState& z, const PixelSteps& f) {
  const double fromLeft = static_cast<double>(Ld(z.zoomCentreX) - picture.xMin);
  const Ld halfHeight = Ld(z.zoomHalfWidth) * f.aspect;
  // With the centre 320 steps from the left edge and a half-width of 10 steps, the columns are 310
  // and 330.
  return {
      screenCoordinate((Ld(fromLeft) - z.zoomHalfWidth) / f.dx),
      screenCoordinate((Ld(fromLeft) + z.zoomHalfWidth) / f.dx),
      screenCoordinate((kScreenRows - (halfHeight + z.zoomCentreY - picture.yMin) / f.dy) - 1),
      screenCoordinate((kScreenRows - ((z.zoomCentreY - halfHeight) - picture.yMin) / f.dy) - 1),
  };
}

void moveZoom(int key, ZoomState& z, const PixelSteps& f) {
  double& cx = z.zoomCentreX;
  double& cy = z.zoomCentreY;
  double& hw = z.zoomHalfWidth;
  switch (key) {
    case kKeyLarger:
      // At 319 steps 319.5 is still larger, so the half-width becomes 320; at 320 the key does
      // nothing.
      if (kLargestHalfWidthTest * f.dx > hw) hw = static_cast<double>(Ld(f.dx) + hw);
      break;
    case kKeySmaller:
      if (hw > kSmallestHalfWidthTest * f.dx) hw = static_cast<double>(Ld(hw) - f.dx);
      break;
    case kKeyLeft:
      // A single step tests the centre before it moves, so a centre half a step inside the edge
      // ends half a step outside.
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
      // A large move tests where the centre would land and is dropped whole, not shortened: 16
      // steps from the edge it lands one step inside, at 10 steps it stays put.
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

ZoomedWindow zoomedWindow(const ZoomState& z, const PixelSteps& f) {
  // The half-height is rounded to double once, so both horizontal edges use the same value.
  const double h = static_cast<double>(Ld(z.zoomHalfWidth) * f.aspect);
  return {
      static_cast<double>(Ld(z.zoomCentreX) - z.zoomHalfWidth),
      static_cast<double>(Ld(z.zoomCentreX) + z.zoomHalfWidth),
      static_cast<double>(Ld(z.zoomCentreY) - h),
      static_cast<double>(Ld(h) + z.zoomCentreY),
  };
}

bool usableWindow(const ZoomedWindow& w) {
  // An undefined aspect spoils only the y edges while the x edges can stay finite, so all four are
  // tested.
  return std::isfinite(w.xMin) && std::isfinite(w.xMax) && std::isfinite(w.yMin) &&
         std::isfinite(w.yMax);
}
