/*
 * Sorts each mouse report into a wheel turn, release, move or press and hands it to the gestures
 * for the zoom window or, when there is none, for the choice on screen. Both views are read afresh
 * for each report, so it acts on the screen as it is now. Between reports only the drag and the
 * last left press are remembered.
 */
#include "frontend/terminal/terminal_mouse.h"

#include <algorithm>

#include "frontend/mouse/gesture_keys.h"
#include "platform/program_view.h"

namespace frontend::terminal {
namespace {

// The button code's parts: low bits the button, 32 a move, 64 the wheel; 4, 8 and 16 the
// modifiers, which change nothing here.
constexpr int kMoveBit = 32;
constexpr int kWheelBit = 64;
constexpr int kModifierBits = 4 | 8 | 16;
constexpr int kLeft = 0;
constexpr int kRight = 2;

}  // namespace

// A cell stands for the pixel at its middle: with 640 pixels over 80 cells, column 1 gives 640 /
// 160 = 4 and column 80 gives 636.
mouse::Pixel cellPixel(const pc::ZoomRules& rules, int column, int row,
                       const PictureGeometry& picture) {
  // A picture of no cells would otherwise divide by zero.
  const int columns = std::max(1, picture.columns);
  const int rows = std::max(1, picture.rows);
  // The middle of the cell.
  const long x = (2L * (column - 1) + 1) * rules.columns / (2L * columns);
  const long y = (2L * (row - 1) + 1) * rules.rows / (2L * rows);
  return mouse::clampToPicture(rules, {static_cast<int>(std::clamp<long>(x, -1, rules.columns)),
                                       static_cast<int>(std::clamp<long>(y, -1, rules.rows))});
}

void TerminalMouse::report(const MouseReport& report, const PictureGeometry& picture,
                           Clock::time_point now) {
  const int code = report.button & ~kModifierBits;
  const auto zoom = pc::zoomView();
  const auto choice = zoom ? std::nullopt : pc::choiceView();
  // Tested before the buttons, since the wheel's low bits would pass for one: 64 & 3 is 0, the
  // left button.
  if (code & kWheelBit) {
    const int notches = (code & 1) ? -1 : 1;  // 64: turned away from the user, 65: towards
    if (zoom) gestures_.zoomWheel(*zoom, notches);
    else if (choice) gestures_.choiceWheel(*choice, notches);
    return;
  }
  const int button = code & 3;
  if (!report.press) {
    if (button == kLeft || button == 3) dragging_ = false;
    return;
  }
  if (code & kMoveBit) {
    if (dragging_ && button == kLeft && zoom)
      gestures_.zoomPoint(*zoom, cellPixel(zoom->rules, report.column, report.row, picture), true);
    return;
  }
  const Place place = zoom ? Place::Zoom : choice ? Place::Choice : Place::None;
  // The place is compared too, so a press that led from a choice to the zoom window does not pair
  // with the next one at that cell.
  const bool twice = button == kLeft && place == lastPlace_ && report.column == lastColumn_ &&
                     report.row == lastRow_ &&
                     now - lastPress_ <= std::chrono::milliseconds(kDoubleClickMs);
  if (button == kLeft) {
    lastPlace_ = place;
    lastColumn_ = report.column;
    lastRow_ = report.row;
    // A third press starts afresh.
    lastPress_ = twice ? Clock::time_point{} : now;
  }
  if (zoom) {
    const mouse::Pixel pixel = cellPixel(zoom->rules, report.column, report.row, picture);
    if (button == kLeft) {
      // The first press of the pair has already gone out as a zoomPoint; the second commits
      // instead.
      if (twice) gestures_.zoomCommit(*zoom, pixel);
      else gestures_.zoomPoint(*zoom, pixel, false);
      dragging_ = true;
    } else if (button == kRight) {
      gestures_.zoomLeave();
    }
  } else if (choice && button == kLeft) {
    if (const auto item = mouse::itemAt(*choice, report.column, report.row))
      gestures_.choiceClick(*choice, *item, twice);
  }
}

}  // namespace frontend::terminal
