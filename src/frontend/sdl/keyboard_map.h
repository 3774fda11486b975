// Turns the window's keyboard events into what the PC's keyboard would have produced: BIOS
// keystroke words (scan code high byte, character low byte, scan codes of a standard US keyboard),
// plus the few keys the window keeps for itself (Scroll Lock, full screen, screenshot).
//
// Characters come from SDL's text input, so every keyboard layout types its own letters; they are
// mapped to code page 865 (a character outside it is dropped). Keys without a character (arrows,
// function keys, Ctrl and Alt combinations) come from the key events. Left Alt is the PC's Alt;
// right Alt stays AltGr, so that layouts which type @ { [ ] } with it keep working.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace frontend::sdl {

struct KeyAction {
  enum class Kind {
    Keystroke,         // a keystroke for the keyboard buffer
    ToggleScrollLock,  // the Scroll Lock flag of the BIOS
    ToggleFullScreen,  // Alt+Enter, F11
    Screenshot,        // F12
  };
  Kind kind = Kind::Keystroke;
  std::uint16_t keystroke = 0;
};

class KeyboardMap {
 public:
  // A key went down, or repeats while held (`repeat`). Appends what it produces: keystrokes repeat
  // as the PC's typematic repeats them; the window's own keys act once per press.
  void keyDown(const SDL_Keysym& key, bool repeat, std::vector<KeyAction>& out);
  // Text arrived (UTF-8). Appends one keystroke per character of code page 865.
  void textInput(const char* utf8, std::vector<KeyAction>& out);

 private:
  // The key that went down last was taken as a combination (Ctrl or Alt with a key); the text
  // that SDL may still send for it is not typed.
  bool dropNextText_ = false;
  // The key that went down last was on the keypad: its character carries the keypad's scan code.
  std::uint8_t keypadScanCode_ = 0;
};

}  // namespace frontend::sdl
