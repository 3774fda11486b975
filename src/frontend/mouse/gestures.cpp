/*
 * Turns pointer input into keystrokes in two stages. The zoom and choice methods store a target
 * and set replan_ through aim(); next() later converts that target with zoomKeys() or choiceKeys()
 * and hands over one key per call. place_ says which target counts and doubles as the pending
 * flag, so next() goes back to Place::None through cancel() as soon as nothing is left to hand
 * over.
 */
#include "frontend/mouse/gestures.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mouse {
namespace {

std::string pixelName(const char* what, Pixel p) {
  return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string keyList(const std::vector<std::uint16_t>& keys) {
  std::string text;
  // Holds a space, four hex digits, h and the terminating zero: seven bytes for a 16-bit key.
  char word[8];
  for (std::uint16_t key : keys) {
    std::snprintf(word, sizeof word, " %04Xh", key);
    text += word;
  }
  return text.empty() ? " (none)" : text;
}

}  // namespace

void Gestures::aim(Place place, std::string name) {
  // A gesture in the same place builds on the target already waiting, so a wheel turn after a
  // click keeps the clicked centre; a change of place starts from empty targets.
  if (place_ != place) {
    zoom_ = {};
    choice_ = {};
  }
  place_ = place;
  name_ = std::move(name);
  replan_ = true;
}

void Gestures::zoomPoint(const pc::ZoomView& view, Pixel p, bool dragging) {
  const Pixel to = clampToPicture(view.rules, p);
  aim(Place::Zoom, pixelName(dragging ? "drag" : "click", to));
  zoom_.centre = to;
  zoom_.commit = false;
  zoom_.leave = false;
}

void Gestures::zoomCommit(const pc::ZoomView& view, Pixel p) {
  const Pixel to = clampToPicture(view.rules, p);
  aim(Place::Zoom, pixelName("double click", to));
  zoom_.centre = to;
  zoom_.commit = true;
  zoom_.leave = false;
}

void Gestures::zoomLeave() {
  aim(Place::Zoom, "right click");
  zoom_ = {};
  zoom_.leave = true;
}

void Gestures::zoomWheel(const pc::ZoomView& view, int notches) {
  if (notches == 0) return;
  // Notches add up on the waiting half-width, since the view need not show it yet: from 40, two
  // single notches away from the user give 35, then 30, if the limits allow.
  std::optional<int> base =
      place_ == Place::Zoom && zoom_.halfWidthSteps ? zoom_.halfWidthSteps : halfWidthSteps(view);
  if (!base) return;
  // Beyond the limits the keys would do nothing: the target stays within them, so that turning
  // back acts at once.
  const int least = view.rules.leastHalfWidth, most = std::max(view.rules.mostHalfWidth, least);
  const long wanted = long(std::clamp(*base, least, most)) - long(notches) * kWheelSteps;
  const int halfWidth = static_cast<int>(std::clamp<long>(wanted, least, most));
  aim(Place::Zoom, "wheel " + std::to_string(notches));
  zoom_.halfWidthSteps = halfWidth;
  zoom_.leave = false;
}

void Gestures::choiceClick(const pc::ChoiceView& view, int index, bool twice) {
  (void)view;
  aim(Place::Choice,
      std::string(twice ? "double click" : "click") + " item " + std::to_string(index));
  choice_.index = index;
  choice_.commit = twice;
  choice_.moveOnly = false;
}

void Gestures::choiceWheel(const pc::ChoiceView& view, int notches) {
  if (notches == 0 || view.count <= 0 || view.columns <= 0) return;
  const int base = std::clamp(
      place_ == Place::Choice && choice_.index ? *choice_.index : view.selected, 0, view.count - 1);
  // Up and Down move by a row and never onto a cell without an item.
  const int rowsUp = base / view.columns;
  // Whole rows left below: with 10 items in 4 columns and base 5, (10 - 1 - 5) / 4 = 1, so three
  // notches down move one row, to item 9.
  const int rowsDown = (view.count - 1 - base) / view.columns;
  const int rows = notches > 0 ? -std::min(notches, rowsUp) : std::min(-notches, rowsDown);
  aim(Place::Choice, "wheel " + std::to_string(notches));
  choice_.index = base + rows * view.columns;
  choice_.commit = false;
  choice_.moveOnly = true;
}

void Gestures::cancel() {
  place_ = Place::None;
  zoom_ = {};
  choice_ = {};
  keys_.clear();
  replan_ = false;
}

std::optional<std::uint16_t> Gestures::next(const std::optional<pc::ZoomView>& zoom,
                                            const std::optional<pc::ChoiceView>& choice,
                                            bool scrollLock, std::string* planned) {
  if (place_ == Place::None) return std::nullopt;
  if ((place_ == Place::Zoom && !zoom) || (place_ == Place::Choice && !choice)) {
    cancel();
    return std::nullopt;
  }
  if (replan_) {
    replan_ = false;
    const std::vector<std::uint16_t> keys =
        place_ == Place::Zoom ? zoomKeys(*zoom, zoom_, scrollLock) : choiceKeys(*choice, choice_);
    keys_.assign(keys.begin(), keys.end());
    if (planned) *planned = "gesture " + name_ + ":" + keyList(keys);
  }
  // A plan can be empty, for instance when the centre already sits on the target pixel; cancelling
  // here keeps pending() from staying true.
  if (keys_.empty()) {
    cancel();
    return std::nullopt;
  }
  const std::uint16_t key = keys_.front();
  keys_.pop_front();
  // Once its last key is handed over, the gesture is done; the next one starts from the
  // program's state.
  if (keys_.empty()) cancel();
  return key;
}

}  // namespace mouse
