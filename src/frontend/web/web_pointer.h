// The page's pointer (mouse, pen and touch, as the page reports them in frame pixels) turned into
// the program's keys through the shared gesture planner (frontend/mouse/gestures.h), as the
// window's pointer is: in the zoom window a click or drag moves the rectangle's centre, the wheel
// sizes it, a double click zooms, a right click leaves; in the menu and the file list a click
// chooses, a double click loads, the wheel moves the highlight.
//
// The page makes mouse events of touch: a tap is a click, a drag moves the rectangle, a pinch of
// two fingers turns the wheel, a double tap is a double click.
#pragma once

#include <optional>
#include <string>

#include "frontend/mouse/gestures.h"

namespace frontend::web {

// A point of the frame shown on the canvas, in its pixels; `inside` when it lies on the frame.
struct FramePoint {
  int x = 0, y = 0;
  bool inside = false;
  int frameWidth = 0, frameHeight = 0;
};

enum class Button { Left, Middle, Right };

class WebPointer {
 public:
  // A button went down at `point`; `clicks` counts the presses of a double click (2 the second).
  void press(const FramePoint& point, Button button, int clicks);
  // The pointer moved; `dragging` while the left button (or a finger) is held.
  void move(const FramePoint& point, bool dragging);
  void release(Button button);
  // The pointer left the canvas.
  void leave() { pointer_.reset(); }
  // notches > 0: turned away from the user (a smaller rectangle), < 0: towards.
  void wheel(int notches);

  mouse::Gestures& gestures() { return gestures_; }
  // " - x -0.7412  y 0.1031" for the plane point under the pointer in the zoom window, else "".
  std::string titleCoordinates() const;

 private:
  enum class Place { None, Zoom, Choice };

  mouse::Gestures gestures_;
  std::optional<FramePoint> pointer_;
  bool dragging_ = false;
  Place lastPress_ = Place::None;
  int lastItem_ = -1;
};

}  // namespace frontend::web
