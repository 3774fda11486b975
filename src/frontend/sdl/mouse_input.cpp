/*
 * Receives SDL's mouse events through handle and passes them as gestures to whichever view is
 * open, asking for the zoom window before the menu or file list. A position goes from window
 * coordinates to a frame point and from there to a picture pixel or a text cell. A press records
 * where it acted, which decides whether a second click counts, and in the zoom window starts the
 * drag that later motions continue. updatePointer has to be called repeatedly, since a resting
 * pointer sends no event that could hide it.
 */
#include "frontend/sdl/mouse_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/mouse/gesture_keys.h"
#include "frontend/sdl/sdl_library.h"
#include "platform/bios_data_area.h"
#include "platform/program_view.h"

namespace frontend::sdl {
namespace {

constexpr std::chrono::seconds kPointerHidesAfter{2};

// The picture's pixel under a frame point (the graphics frame is the picture itself).
mouse::Pixel picturePixel(const pc::ZoomView& zoom, const FramePoint& p) {
  // Multiplying before dividing keeps the precision of whole numbers: x 321 in a frame 640 wide
  // over 320 columns gives 160. A frame width of 0 is divided as 1.
  return {p.x * zoom.rules.columns / std::max(1, p.frameWidth),
          p.y * zoom.rules.rows / std::max(1, p.frameHeight)};
}

// The text cell (1-based column and row) under a frame point.
struct Cell {
  int column, row;
};
Cell textCell(const FramePoint& p) {
  const int columns = std::max(1, int(bda::columns()));
  const int rows = int(bda::rowsMinusOne()) + 1;
  // Cells count from 1: x 639 of 640 with 80 columns gives 79, so column 80.
  return {p.x * columns / std::max(1, p.frameWidth) + 1,
          p.y * rows / std::max(1, p.frameHeight) + 1};
}

// As many decimals as the step between neighbouring pixels needs to show (at least one): a few
// significant digits at the start, more the deeper the zoom.
std::string coordinate(double value, double step) {
  int decimals = 1;
  // A step of 0.004 has a -log10 of about 2.4 and gets 3 decimals; a step of 1 or more, or one
  // that is zero or not finite, gets one.
  if (std::isfinite(step) && step > 0)
    decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 1, 20);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // A value that rounds to zero is shown without a sign.
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
  return shown;
}

}  // namespace

bool MouseInput::handle(const SDL_Event& event, const Window& window) {
  switch (event.type) {
    case SDL_MOUSEMOTION: move(event.motion, window); return true;
    case SDL_MOUSEBUTTONDOWN: press(event.button, window); return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) dragging_ = false;
      return true;
    case SDL_MOUSEWHEEL: wheel(event.wheel); return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
      return false;
    default: return false;
  }
}

void MouseInput::press(const SDL_MouseButtonEvent& button, const Window& window) {
  const std::optional<FramePoint> point = window.framePoint(button.x, button.y);
  if (!point) return;
  pointer_ = point;
  const bool twice = button.clicks >= 2;
  if (const auto zoom = pc::zoomView()) {
    // The second click of a double click that began elsewhere is no click of the zoom window.
    if (twice && lastPress_ != Place::Zoom) return;
    lastPress_ = Place::Zoom;
    const mouse::Pixel pixel = picturePixel(*zoom, *point);
    if (button.button == SDL_BUTTON_LEFT) {
      if (twice) gestures_.zoomCommit(*zoom, pixel);
      else gestures_.zoomPoint(*zoom, pixel, false);
      dragging_ = true;
    } else if (button.button == SDL_BUTTON_RIGHT) {
      gestures_.zoomLeave();
    }
    return;
  }
  if (const auto choice = pc::choiceView()) {
    if (button.button != SDL_BUTTON_LEFT || !point->inside) return;
    const Cell cell = textCell(*point);
    const std::optional<int> item = mouse::itemAt(*choice, cell.column, cell.row);
    if (!item) return;
    // A refused click leaves lastPress_ and lastItem_ unchanged, so a third quick click on the
    // same item is refused as well.
    if (twice && (lastPress_ != Place::Choice || lastItem_ != *item)) return;
    lastPress_ = Place::Choice;
    lastItem_ = *item;
    gestures_.choiceClick(*choice, *item, twice);
    return;
  }
  lastPress_ = Place::None;
}

void MouseInput::move(const SDL_MouseMotionEvent& motion, const Window& window) {
  pointer_ = window.framePoint(motion.x, motion.y);
  lastMove_ = Clock::now();
  if (hidden_) {
    sdl2().ShowCursor(SDL_ENABLE);
    hidden_ = false;
  }
  // The flag alone does not prove a drag, since the release may not have come through handle; the
  // motion's own button state must agree. A button held from a press elsewhere leaves the flag
  // unset and moves nothing.
  if (!dragging_ || !(motion.state & SDL_BUTTON_LMASK) || !pointer_) return;
  if (const auto zoom = pc::zoomView())
    gestures_.zoomPoint(*zoom, picturePixel(*zoom, *pointer_), true);
}

void MouseInput::wheel(const SDL_MouseWheelEvent& wheel) {
  int notches = wheel.y;
  // SDL reports a flipped wheel with the opposite sign, so negating restores the usual direction.
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (notches == 0) return;
  if (const auto zoom = pc::zoomView()) gestures_.zoomWheel(*zoom, notches);
  else if (const auto choice = pc::choiceView()) gestures_.choiceWheel(*choice, notches);
}

void MouseInput::updatePointer(const Window& window, Clock::time_point now) {
  fullScreen_ = window.fullScreen();
  const bool hide = fullScreen_ && now - lastMove_ >= kPointerHidesAfter;
  if (hide == hidden_) return;
  sdl2().ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  hidden_ = hide;
}

void MouseInput::questionOpens() {
  // The question takes the events that follow, possibly the button's release too, so the drag must
  // end here. Clearing lastPress_ keeps a click made before the question from pairing with one
  // after it.
  dragging_ = false;
  lastPress_ = Place::None;
  lastMove_ = Clock::now();
  if (hidden_) {
    sdl2().ShowCursor(SDL_ENABLE);
    hidden_ = false;
  }
}

MouseInput::Clock::time_point MouseInput::nextChange() const {
  // fullScreen_ is only as fresh as the last updatePointer call.
  if (!fullScreen_ || hidden_) return Clock::time_point::max();
  return lastMove_ + kPointerHidesAfter;
}

std::string MouseInput::titleCoordinates() const {
  if (!pointer_ || !pointer_->inside) return {};
  const auto zoom = pc::zoomView();
  if (!zoom) return {};
  const mouse::Pixel pixel = picturePixel(*zoom, *pointer_);
  return " - x " + coordinate(mouse::pixelReal(*zoom, pixel.x), zoom->dx) + "  y " +
         coordinate(mouse::pixelImaginary(*zoom, pixel.y), zoom->dy);
}

}  // namespace frontend::sdl
