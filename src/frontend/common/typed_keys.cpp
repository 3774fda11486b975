/*
 * Keeps the user's keys in order behind the key script, and gesture keys behind both. Held keys
 * move on only when deliver() or releaseHeld() is called, so the latter must be called again as
 * the program takes keys.
 */
#include "frontend/common/typed_keys.h"

#include <string>

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/diagnostics.h"
#include "platform/program_view.h"

namespace frontend {
namespace {

// As many keys as the keyboard buffer holds.
constexpr std::size_t kHeldKeys = 15;

}  // namespace

// While older keys are held, a new one joins them even after the script has ended, or it would
// overtake them.
void TypedKeys::deliver(std::uint16_t keystroke, bool scriptTyping) {
  if (scriptTyping || !held_.empty()) {
    if (held_.size() < kHeldKeys) held_.push_back(keystroke);
    releaseHeld(scriptTyping);
    return;
  }
  store(keystroke);
}

// A key leaves the queue only once stored, so a full buffer loses none.
void TypedKeys::releaseHeld(bool scriptTyping) {
  if (scriptTyping) return;
  while (!held_.empty() && store(held_.front())) held_.pop_front();
}

// The conditions come before gestures.next(), so no key is requested that could not be handed over
// now.
bool TypedKeys::handGestureKey(mouse::Gestures& gestures, bool scriptTyping) {
  if (scriptTyping || !held_.empty() || bios::keystrokesWaiting() > 0) return false;
  std::string planned;
  const bool logged = (pc::loggedParts() & pc::kLogKeys) != 0;
  const auto key = gestures.next(pc::zoomView(), pc::choiceView(), bda::scrollLock(),
                                 logged ? &planned : nullptr);
  if (!planned.empty()) TROLLDYP_LOG(pc::kLogKeys, "%s", planned.c_str());
  return key && store(*key);
}

bool TypedKeys::store(std::uint16_t keystroke) { return bios::storeKeystroke(keystroke); }

}  // namespace frontend
