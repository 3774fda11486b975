// The one catalogue of the PC keyboard's keys, from which every frontend turns its input into BIOS
// keystroke words (scan code high byte, character low byte, scan codes of a standard US keyboard).
//
// One row per key (key_catalogue.cpp), as a PC BIOS holds its translation table: the key's name in
// key scripts, the keystroke word it gives alone and with Shift, Ctrl or Alt held, the window's
// SDL scancode (the key itself: SDL numbers its scancodes by the USB HID usages that keys::Key
// uses), and what terminals send for it (CSI and SS3 finals, VT220 numbers, the Linux console's
// F1..F5). Adding a key is adding its row. From the rows come:
//   - the key script's `{Name}` tokens ("Up", "Ctrl-Up", "Shift-F1", "Alt-X"), the forms a row
//     names, and the keystroke that types each character;
//   - the window's keys (frontend/sdl/keyboard_map.cpp) and the terminal's sequences
//     (frontend/terminal/key_decoder.cpp), both with the same modifier rules;
//   - the keystrokes of the program's key codes, which the pointer gestures type.
// The program's own key constants (screen/keyboard.h) are checked against the rows by a test, as
// the program cannot include a frontend header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keys {

// A key of the keyboard, numbered by its USB HID usage (keyboard page), which is also its SDL
// scancode. Every key of the 101-key PC keyboard but the shift keys has its name, so that a key's
// row needs no new name.
// clang-format off
enum class Key : std::uint16_t {
  None = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Enter = 40, Esc, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Semicolon = 51, Apostrophe, Grave, Comma, Period, Slash, CapsLock,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, PrintScreen, ScrollLock, Pause,
  Ins = 73, Home, PgUp, Del, End, PgDn, Right, Left, Down, Up, NumLock,
  KpSlash = 84, KpStar, KpMinus, KpPlus, KpEnter, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  Kp0, KpDot,
};
// clang-format on

// Where a key sits, which decides how a frontend takes it: character keys type through the
// window's text input; the others come from key events and terminal sequences.
enum class Group : std::uint8_t {
  Character,  // letters, digits, punctuation, the space bar
  Control,    // Esc, Backspace, Tab, Enter
  Function,   // F1..F12
  Cursor,     // the cursor and editing block
  Keypad,     // the numeric keypad
};

// A form without a word of its own: the key gives what it gives with the next weaker modifier held
// (Alt, then Ctrl, then Shift, then none). A form of 0 types nothing.
inline constexpr std::uint16_t kSame = 0xFFFF;

struct Forms {
  std::uint16_t plain = 0;
  std::uint16_t shift = kSame;
  std::uint16_t ctrl = kSame;
  std::uint16_t alt = kSame;
};

// The forms that key scripts name: `{Name}`, `{Shift-Name}`, `{Ctrl-Name}`, `{Alt-Name}`.
enum Named : std::uint8_t {
  kUnnamed = 0,
  kNamedPlain = 1,
  kNamedShift = 2,
  kNamedCtrl = 4,
  kNamedAlt = 8,
};

// What a terminal sends for the key, without modifiers (which xterm adds as a parameter: CSI 1;5A).
struct TerminalForms {
  char csi = 0;                 // ESC [ final
  char ss3 = 0;                 // ESC O final (the application cursor keys and keypad)
  std::uint8_t vt[2] = {0, 0};  // ESC [ n ~ (VT220 numbers)
  char console = 0;             // ESC [ [ final (the Linux console's F1..F5)
};

struct KeyRow {
  Key key;
  const char* name;  // as key scripts name it, without a modifier
  Group group;
  Forms forms;
  std::uint8_t named = kUnnamed;  // Named bits
  Key cursor = Key::None;         // a keypad key: the cursor key it is without Num Lock
  TerminalForms terminal{};
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Every row, in the catalogue's order: the main block first, so that a character that two keys
// type (the digits, + - * / .) is found on the main block.
std::span<const KeyRow> catalogue();

const KeyRow* rowOf(Key key);
// The row whose key types `character` without a modifier (the letters in lower case).
const KeyRow* rowTyping(std::uint8_t character);

// The keystroke of a key with these modifiers held; 0 when it types nothing.
std::uint16_t keystroke(const KeyRow& row, Modifiers held);

// The keystroke of a key script's `{Name}` (without braces), e.g. "Enter" 1C0Dh, "Shift-F1" 5400h.
std::optional<std::uint16_t> namedKeystroke(std::string_view name);

// The keystroke that types a code page 865 character: US scan codes for 20h..7Eh and Tab, scan
// code 0 above 7Fh; nothing for the other control characters.
std::optional<std::uint16_t> characterKeystroke(std::uint8_t character);

// The keystroke that types a control character (00h..1Fh): Enter, Tab, Backspace and Esc for
// their own characters, otherwise the Ctrl form that gives it (Ctrl-A for 01h, Ctrl-2 for 00h).
std::optional<std::uint16_t> controlKeystroke(std::uint8_t character);

// The program's key code of a keystroke, as its key read returns it: the character (1..255), or
// minus the scan code of a key without one.
int keyCode(std::uint16_t keystroke);
// A keystroke that the program reads as `code`; nothing when no key of the catalogue gives it.
std::optional<std::uint16_t> keystrokeOfCode(int code);

}  // namespace keys
