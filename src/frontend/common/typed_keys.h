// The keys a frontend types into the keyboard buffer, shared by the window and the terminal.
//
// A key typed while the key script still types, or while earlier typed keys wait, is held (as
// many as the keyboard buffer holds) and handed over in order as the program takes keys; the keys
// of a pointer gesture are handed one at a time, only when nothing else waits. With
// TROLLDYP_LOG=keys each gesture's planned keys go to the log, beside the keystrokes that the
// keyboard buffer logs as it stores them.
#pragma once

#include <cstdint>
#include <deque>

#include "frontend/mouse/gestures.h"

namespace frontend {

class TypedKeys {
 public:
  // A key typed by the user; a full keyboard buffer drops it, as the PC's does.
  void deliver(std::uint16_t keystroke, bool scriptTyping);
  // Hands over the held keys the keyboard buffer has room for, once the script has finished.
  void releaseHeld(bool scriptTyping);
  // Hands the keyboard buffer the next keystroke of a pointer gesture, when the buffer is empty
  // and no typed key waits before it; true when it did.
  bool handGestureKey(mouse::Gestures& gestures, bool scriptTyping);

 private:
  bool store(std::uint16_t keystroke);

  std::deque<std::uint16_t> held_;
};

}  // namespace frontend
