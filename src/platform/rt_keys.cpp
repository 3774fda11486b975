// The run-time library's kbhit() and getch() over the keyboard BIOS.
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {

// kbhit(): the second half of an extended key counts as a waiting key.
bool keyWaiting() {
  if (pc::machine().runtime.pendingScanCode >= 0) return true;
  return bios::peekKeystroke().has_value();
}

// getch(): a keystroke without a character (an extended key) comes as 0 and then, on the next
// call, its scan code.
int readKeyNoEcho() {
  pc::RuntimeState& state = pc::machine().runtime;
  if (state.pendingScanCode >= 0) {
    const int scanCode = state.pendingScanCode;
    state.pendingScanCode = -1;
    return scanCode;
  }
  const std::uint16_t keystroke = bios::readKeystroke();
  const int character = keystroke & 0xFF;
  if (character == 0) state.pendingScanCode = keystroke >> 8;
  return character;
}

}  // namespace rt
