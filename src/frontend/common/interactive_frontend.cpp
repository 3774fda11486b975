#include "frontend/common/interactive_frontend.h"

#include <algorithm>

#include "platform/bios_keyboard.h"

namespace frontend {

InteractiveFrontend::InteractiveFrontend(const Options& options)
    : player_(options.script, &fonts_),
      scriptNeedsFonts_(ScriptPlayer::needsFonts(options.script)) {}

void InteractiveFrontend::keyCheck() {
  player_.keyCheck();
  // Called once per computed row: nothing but a look at the clock unless a show is due.
  const Clock::time_point now = Clock::now();
  if (now < nextShow_) return;
  pumpEvents();
  showComputing(now);
}

void InteractiveFrontend::idle() {
  if (scriptTyping() && player_.wait()) return;
  atKeyWait();
  typed_.releaseHeld(scriptTyping());
  pumpEvents();
  if (typed_.handGestureKey(gestures(), scriptTyping()) || bios::keystrokesWaiting() > 0) return;
  showWaiting();
  waitForEvents(nextChange(Clock::now()));
  if (bios::keystrokesWaiting() == 0) showWaiting();
}

void InteractiveFrontend::keyWait() {
  if (scriptTyping() && player_.wait()) return;
  atKeyWait();
  typed_.releaseHeld(scriptTyping());
  pumpEvents();
  while (bios::keystrokesWaiting() == 0) {
    if (typed_.handGestureKey(gestures(), scriptTyping())) break;
    showWaiting();
    waitForEvents(nextChange(Clock::now()));
  }
}

void InteractiveFrontend::pause(std::uint32_t ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  pumpEvents();
  // Many short pauses in a row are shown at the screen's pace, not once each.
  if (Clock::now() >= nextShow_) showPausing();
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    waitForEvents(std::min(end, nextChange(now)));
    showPausing();
  }
}

void InteractiveFrontend::typeKey(std::uint16_t keystroke) {
  gestures().cancel();
  typed_.deliver(keystroke, scriptTyping());
}

}  // namespace frontend
