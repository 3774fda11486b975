#include "frontend/common/typed_keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/program_view.h"

namespace frontend {
namespace {

// As many keys as the keyboard buffer holds.
constexpr std::size_t kHeldKeys = 15;

bool keyLogWanted() {
  const char* log = std::getenv("TROLLDYP_KEYLOG");
  return log && *log && std::strcmp(log, "0") != 0;
}

}  // namespace

TypedKeys::TypedKeys() : logKeys_(keyLogWanted()) {}

void TypedKeys::deliver(std::uint16_t keystroke, bool scriptTyping) {
  if (scriptTyping || !held_.empty()) {
    if (held_.size() < kHeldKeys) held_.push_back(keystroke);
    releaseHeld(scriptTyping);
    return;
  }
  store(keystroke);
}

void TypedKeys::releaseHeld(bool scriptTyping) {
  if (scriptTyping) return;
  while (!held_.empty() && store(held_.front())) held_.pop_front();
}

bool TypedKeys::handGestureKey(mouse::Gestures& gestures, bool scriptTyping) {
  if (scriptTyping || !held_.empty() || bios::keystrokesWaiting() > 0) return false;
  std::string planned;
  const auto key = gestures.next(pc::zoomView(), pc::choiceView(), bda::scrollLock(),
                                 logKeys_ ? &planned : nullptr);
  if (!planned.empty()) std::fprintf(stderr, "trolldyp: %s\n", planned.c_str());
  return key && store(*key);
}

bool TypedKeys::store(std::uint16_t keystroke) {
  if (!bios::storeKeystroke(keystroke)) return false;
  if (logKeys_) std::fprintf(stderr, "trolldyp: key %04x\n", keystroke);
  return true;
}

}  // namespace frontend
