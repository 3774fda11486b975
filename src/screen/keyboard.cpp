// The key read: lets DOS and the idle hook run while no key is waiting, turns the BIOS keystroke
// into a key code, and runs the handler of an enabled function key before returning its code.
#include "screen/keyboard.h"

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/dos.h"

HotkeyTable hotkeys;

void hotkeysReset() { hotkeys = HotkeyTable{}; }
bool hotkeysAtStart() { return hotkeys == HotkeyTable{}; }

namespace {

constexpr int kHotkeyCount = 10;
constexpr int kScanF1 = 59;

bool validHotkey(int n) { return n >= 1 && n <= kHotkeyCount; }

}  // namespace

int kbdGetKey() {
  for (;;) {
    dos::idle();
    const bool waiting = bios::peekKeystroke().has_value();
    if (!waiting && hotkeys.idleHookEnabled && hotkeys.idleHook) hotkeys.idleHook();
    if (waiting) break;
  }

  const std::uint16_t keystroke = bios::readKeystroke();
  const int character = keystroke & 0xFF;
  const int scanCode = keystroke >> 8;
  const int key = character != 0 ? character : -scanCode;

  if (key <= kKeyF1 && key >= kKeyF10) {
    const int slot = scanCode - kScanF1;
    if (hotkeys.enabled[slot] && hotkeys.handlers[slot]) hotkeys.handlers[slot]();
  }

  bda::writeByte(bda::kCtrlBreak,
                 static_cast<std::uint8_t>(bda::readByte(bda::kCtrlBreak) & ~bda::kCtrlBreakBit));
  return key;
}

// A number outside 1..10 names no slot of the table and is ignored.
void kbdSetHotkey(int n, HotkeyHandler handler) {
  if (!validHotkey(n)) return;
  hotkeys.handlers[n - 1] = handler;
  hotkeys.enabled[n - 1] = 1;
}

void kbdClearHotkey(int n) {
  if (!validHotkey(n)) return;
  hotkeys.enabled[n - 1] = 0;
}

void kbdSetIdleHook(IdleHook hook) {
  hotkeys.idleHook = hook;
  hotkeys.idleHookEnabled = 1;
}

void kbdClearIdleHook() { hotkeys.idleHookEnabled = 0; }
