// The key read with function-key hotkeys and the idle hook. Key codes: the character (1..255), or
// minus the BIOS scan code of a key without a character.
#pragma once

#include <cstdint>

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyCtrlY = 25;
inline constexpr int kKeyF1 = -59;
inline constexpr int kKeyF10 = -68;
inline constexpr int kKeyHome = -71;
inline constexpr int kKeyUp = -72;
inline constexpr int kKeyPgUp = -73;
inline constexpr int kKeyLeft = -75;
inline constexpr int kKeyRight = -77;
inline constexpr int kKeyEnd = -79;
inline constexpr int kKeyDown = -80;
inline constexpr int kKeyPgDn = -81;
inline constexpr int kKeyIns = -82;
inline constexpr int kKeyDel = -83;

using HotkeyHandler = void (*)();
using IdleHook = void (*)();

// The hotkey table: one slot per function key F1..F10 (index 0 is F1) and the idle hook. All
// disabled at start; a cleared slot keeps its handler.
struct HotkeyTable {
  std::int16_t enabled[10] = {};
  HotkeyHandler handlers[10] = {};
  std::int16_t idleHookEnabled = 0;
  IdleHook idleHook = nullptr;

  bool operator==(const HotkeyTable&) const = default;
};
extern HotkeyTable hotkeys;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void hotkeysReset();
bool hotkeysAtStart();

int kbdGetKey();
void kbdSetHotkey(int n, HotkeyHandler handler);  // n = 1..10 for F1..F10; others are ignored
void kbdClearHotkey(int n);
void kbdSetIdleHook(IdleHook hook);
void kbdClearIdleHook();
