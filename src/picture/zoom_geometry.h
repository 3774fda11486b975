// The zoom rectangle's arithmetic: where it starts, where it stands on the graphics screen, how
// the zoom window's keys move and size it, and the coordinate window it stands for. The rectangle
// has the picture's own height-to-width ratio: its half-height is zoomHalfWidth × aspect. All
// arithmetic is extended precision within a step and double where a value is stored.
#pragma once

#include <cstdint>

#include "picture/pixel_steps.h"

// Key codes of the large moves: Ctrl+Up, Ctrl+keypad minus, Ctrl+keypad 5 and Ctrl+keypad plus,
// also made from the arrow keys while Scroll Lock is on.
inline constexpr int kLargeUp = -141;
inline constexpr int kLargeLeft = -142;
inline constexpr int kLargeRight = -143;
inline constexpr int kLargeDown = -144;
// Pixel steps of a large move.
inline constexpr int kLargeSteps = 15;

// The keys that make the half-width one pixel step larger and smaller, and its limits in pixel
// steps.
inline constexpr int kKeyLarger = '+';
inline constexpr int kKeySmaller = '-';
inline constexpr int kLeastHalfWidth = 1;
inline constexpr int kMostHalfWidth = 320;

// The rectangle's centre and half-width in plane units.
struct ZoomState {
  double zoomCentreX;
  double zoomCentreY;
  double zoomHalfWidth;
};

// The centre of the picture's window, and a half-width of 10 pixel steps (a 64th of the width).
ZoomState startZoom();

// The rectangle's columns and rows on the screen (16-bit, so that marks off the screen are
// dropped by the driver).
struct ScreenRect {
  std::uint16_t xl, xr, yt, yb;
};
ScreenRect zoomScreenRect(const ZoomState& z, const PixelSteps& steps);

// Acts on a key that moves or sizes the rectangle: + and - change the half-width by one pixel step
// (between 1 and 320 steps), the arrows move the centre one step and the large moves 15 steps,
// Home, End, PgUp and PgDn put it on an edge. Any other key changes nothing.
void moveZoom(int key, ZoomState& z, const PixelSteps& steps);

// The coordinate window that the rectangle stands for.
struct ZoomedWindow {
  double xMin, xMax, yMin, yMax;
};
ZoomedWindow zoomedWindow(const ZoomState& z, const PixelSteps& steps);

// A window without width has an infinite or undefined aspect ratio, so its rectangle has no
// usable height: such a zoom (or one whose edges overflow the double range) would give edges that
// are not numbers, and it is not made.
bool usableWindow(const ZoomedWindow& w);
