// The window's pointer: SDL's mouse events turned into gestures whose keystrokes the program is
// handed (mouse::Gestures), the pointer hidden after two seconds without a move in full screen,
// and the plane coordinates under the pointer, for the title, while the zoom window runs.
//
// Where the pointer acts, and how, the program's read-only view says (pc::zoomView,
// pc::choiceView): in the zoom window a left click or drag moves the rectangle's centre, the
// wheel sizes it, a double click zooms, a right click leaves; in the menu and the file list a
// click chooses, a double click loads, the wheel moves the highlight. Elsewhere the pointer does
// nothing. The second click of a double click counts only where its first one was made (a double
// click on a menu item does not go on into the screen that the first click opened).
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>

#include "frontend/mouse/gestures.h"
#include "frontend/sdl/window.h"

namespace frontend::sdl {

class MouseInput {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes a mouse event (motion, button, wheel), true when it was one; notes the pointer leaving
  // the window (and returns false, so that the window event is handled as usual).
  bool handle(const SDL_Event& event, const Window& window);
  // Shows or hides the pointer: hidden in full screen two seconds after the last move.
  void updatePointer(const Window& window, Clock::time_point now);
  // A question of the window opens that takes every event until it is answered: the pointer
  // shows (and is hidden again two seconds after the question), a drag ends.
  void questionOpens();
  // When the pointer is due to hide; Clock::time_point::max() when it is not.
  Clock::time_point nextChange() const;
  // The plane point under the pointer while the zoom window runs (" - x -0.4951  y 0.1234"),
  // else empty.
  std::string titleCoordinates() const;

  mouse::Gestures& gestures() { return gestures_; }

 private:
  enum class Place { None, Zoom, Choice };
  void press(const SDL_MouseButtonEvent& button, const Window& window);
  void move(const SDL_MouseMotionEvent& motion, const Window& window);
  void wheel(const SDL_MouseWheelEvent& wheel);

  mouse::Gestures gestures_;
  std::optional<FramePoint> pointer_;  // over the window, in frame pixels
  bool dragging_ = false;
  Place lastPress_ = Place::None;  // where the last press acted
  int lastItem_ = -1;              // and on which item of a list
  Clock::time_point lastMove_ = Clock::now();
  bool fullScreen_ = false;  // as updatePointer last found the window
  bool hidden_ = false;
};

}  // namespace frontend::sdl
