// The terminal's mouse: SGR (1006) mouse reports turned into gestures whose keystrokes the
// program is handed (mouse::Gestures), as the window does with its pointer.
//
// A report names a cell of the terminal. On the text screen the program's cells stand one to one
// from the top left; in the zoom window a cell stands for the pixels of the picture under it (the
// picture fills `PictureGeometry` cells from the top left), and a cell beyond the picture for its
// nearest edge. Terminals report no click count: a second press of the left button at the same
// cell within kDoubleClickMs is the double click.
#pragma once

#include <chrono>

#include "frontend/mouse/gestures.h"
#include "frontend/terminal/key_decoder.h"
#include "frontend/terminal/picture.h"

namespace frontend::terminal {

inline constexpr int kDoubleClickMs = 400;

class TerminalMouse {
 public:
  using Clock = std::chrono::steady_clock;

  // A report arrived at `now`; `picture` is where the picture stands while graphics show.
  void report(const MouseReport& report, const PictureGeometry& picture, Clock::time_point now);

  mouse::Gestures& gestures() { return gestures_; }

 private:
  enum class Place { None, Zoom, Choice };

  mouse::Gestures gestures_;
  bool dragging_ = false;
  Place lastPlace_ = Place::None;
  int lastColumn_ = 0, lastRow_ = 0;
  Clock::time_point lastPress_{};
};

// The picture's pixel under a terminal cell (1-based), clamped to the picture of the zoom
// window's rules.
mouse::Pixel cellPixel(const pc::ZoomRules& rules, int column, int row,
                       const PictureGeometry& picture);

}  // namespace frontend::terminal
