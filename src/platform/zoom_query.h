// A read-only look at the zoom window while it runs on the graphics screen, for frontends that
// turn pointer gestures into the zoom window's own keys.
//
// The program registers one query function when its zoom window starts and withdraws it when the
// window ends; a frontend asks for the view whenever it needs it and changes nothing through it.
// It stands for no service of the PC: a real PC had no such window into a program, and the program
// behaves the same whether or not anybody asks.
#pragma once

#include <optional>

namespace pc {

// The zoom rectangle and the grid it moves on, as the zoom window holds them between two keys.
struct ZoomView {
  double centreX = 0;    // real part of the rectangle's centre
  double centreY = 0;    // imaginary part of the rectangle's centre
  double halfWidth = 0;  // half the rectangle's width, in plane units
  double dx = 0;         // plane units from one column to the next
  double dy = 0;         // plane units from one row to the next (up the screen)
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // the picture's coordinate window
};

// Fills `view` and returns true while the zoom window waits for a key of its own.
using ZoomQuery = bool (*)(ZoomView& view);

// The zoom window starts (`query`) or ends (nullptr).
void setZoomQuery(ZoomQuery query);

// The zoom window as it stands, or nothing when no zoom window runs.
std::optional<ZoomView> zoomView();

}  // namespace pc
