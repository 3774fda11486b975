// Pointer gestures held as keystrokes for the program: one gesture at a time, its keys handed
// over one by one whenever the program waits for a key with an empty keyboard buffer, the way a
// key script types.
//
// A gesture sets a target (the zoom rectangle's centre on a pixel, a half-width, an item of a
// list, a commit); its keystrokes are planned from what the program shows at the moment the first
// of them is handed over, and planned again from the program's state of that moment when a new
// gesture comes while keys are still waiting: the new gesture replaces them. So a flood of wheel
// notches or of pointer moves costs one plan, never a queue of keys, and the keys handed over are
// always ones the program's own keys could have typed.
//
// Zoom window: a click or a drag puts the centre on the pixel (beyond the picture: on its edge);
// each wheel notch is kWheelSteps presses of − (away from the user: a smaller rectangle, a deeper
// zoom) or + (towards the user); a double click moves there and commits (Return); a right click
// leaves (Esc). Lists: a click chooses a menu item (its letter) or highlights a file, a double
// click on a file chooses it (Enter), a wheel notch moves the highlight one row up or down.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "frontend/mouse/gesture_keys.h"
#include "platform/program_view.h"

namespace mouse {

// Presses of + or − that one notch of the wheel makes in the zoom window.
inline constexpr int kWheelSteps = 5;

class Gestures {
 public:
  // The zoom window: `view` is what it showed when the gesture was made.
  void zoomPoint(const pc::ZoomView& view, Pixel p, bool dragging);
  void zoomCommit(const pc::ZoomView& view, Pixel p);
  void zoomLeave();
  // notches > 0: turned away from the user (smaller), < 0: towards (larger).
  void zoomWheel(const pc::ZoomView& view, int notches);

  // Lists: a click on an item (`twice`: the second click of a double click).
  void choiceClick(const pc::ChoiceView& view, int index, bool twice);
  // notches > 0: turned away from the user (up the list), < 0: towards (down).
  void choiceWheel(const pc::ChoiceView& view, int notches);

  // Forgets the gesture and its waiting keys (a key typed on the keyboard wins).
  void cancel();
  bool pending() const { return place_ != Place::None; }

  // The program waits for a key and the keyboard buffer is empty: the gesture's next keystroke,
  // planned from the zoom window or list that waits now. A gesture whose zoom window or list is
  // gone is dropped. When a plan is made, `planned` (if given) receives a line naming the gesture
  // and its keystrokes, for the key log.
  std::optional<std::uint16_t> next(const std::optional<pc::ZoomView>& zoom,
                                    const std::optional<pc::ChoiceView>& choice, bool scrollLock,
                                    std::string* planned = nullptr);

 private:
  enum class Place { None, Zoom, Choice };
  void aim(Place place, std::string name);

  Place place_ = Place::None;
  ZoomTarget zoom_;
  ChoiceTarget choice_;
  std::string name_;  // the last gesture, for the key log
  bool replan_ = false;
  std::deque<std::uint16_t> keys_;
};

}  // namespace mouse
