#include "frontend/web/web_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/mouse/gesture_keys.h"
#include "platform/bios_data_area.h"
#include "platform/program_view.h"

namespace frontend::web {
namespace {

// The picture's pixel under a frame point (the graphics frame is the picture itself).
mouse::Pixel picturePixel(const pc::ZoomView& zoom, const FramePoint& p) {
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
  return {p.x * columns / std::max(1, p.frameWidth) + 1,
          p.y * rows / std::max(1, p.frameHeight) + 1};
}

// As many decimals as the step between neighbouring pixels needs to show (at least one).
std::string coordinate(double value, double step) {
  int decimals = 1;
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

void WebPointer::press(const FramePoint& point, Button button, int clicks) {
  pointer_ = point;
  const bool twice = clicks >= 2;
  if (const auto zoom = pc::zoomView()) {
    // The second click of a double click that began elsewhere is no click of the zoom window.
    if (twice && lastPress_ != Place::Zoom) return;
    lastPress_ = Place::Zoom;
    const mouse::Pixel pixel = picturePixel(*zoom, point);
    if (button == Button::Left) {
      if (twice) gestures_.zoomCommit(*zoom, pixel);
      else gestures_.zoomPoint(*zoom, pixel, false);
      dragging_ = true;
    } else if (button == Button::Right) {
      gestures_.zoomLeave();
    }
    return;
  }
  if (const auto choice = pc::choiceView()) {
    if (button != Button::Left || !point.inside) return;
    const Cell cell = textCell(point);
    const std::optional<int> item = mouse::itemAt(*choice, cell.column, cell.row);
    if (!item) return;
    if (twice && (lastPress_ != Place::Choice || lastItem_ != *item)) return;
    lastPress_ = Place::Choice;
    lastItem_ = *item;
    gestures_.choiceClick(*choice, *item, twice);
    return;
  }
  lastPress_ = Place::None;
}

void WebPointer::move(const FramePoint& point, bool dragging) {
  pointer_ = point;
  if (!dragging || !dragging_) return;
  if (const auto zoom = pc::zoomView())
    gestures_.zoomPoint(*zoom, picturePixel(*zoom, point), true);
}

void WebPointer::release(Button button) {
  if (button == Button::Left) dragging_ = false;
}

void WebPointer::wheel(int notches) {
  if (notches == 0) return;
  if (const auto zoom = pc::zoomView()) gestures_.zoomWheel(*zoom, notches);
  else if (const auto choice = pc::choiceView()) gestures_.choiceWheel(*choice, notches);
}

std::string WebPointer::titleCoordinates() const {
  if (!pointer_ || !pointer_->inside) return {};
  const auto zoom = pc::zoomView();
  if (!zoom) return {};
  const mouse::Pixel pixel = picturePixel(*zoom, *pointer_);
  return " - x " + coordinate(mouse::pixelReal(*zoom, pixel.x), zoom->dx) + "  y " +
         coordinate(mouse::pixelImaginary(*zoom, pixel.y), zoom->dy);
}

}  // namespace frontend::web
