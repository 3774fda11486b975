// Turns the page's keyboard events (the browser's KeyboardEvent: its `code`, the key's place on
// the keyboard, and its `key`, what the layout made of it) into what the PC's keyboard would have
// produced: BIOS keystroke words through the key catalogue, plus the keys the page keeps for
// itself (Scroll Lock, the screenshot).
//
// Characters come from `key`, so every layout types its own letters (æ ø å on a Norwegian one);
// they are mapped to code page 865, and a character outside it is dropped. Keys without a
// character (arrows, function keys, Ctrl and Alt combinations) come from `code`. AltGr (which
// browsers report as Ctrl and Alt held) stays AltGr, so that layouts typing @ { [ ] } with it keep
// working. The keypad types its digits or moves the cursor as the browser says (its Num Lock), and
// always moves the cursor with Ctrl, as on the PC.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/common/key_catalogue.h"

namespace frontend::web {

// The key of a KeyboardEvent's `code` ("KeyA", "Numpad5", "ArrowUp"); Key::None for a code the
// catalogue has no row for.
keys::Key keyOfCode(std::string_view code);

struct KeyEvent {
  std::string_view code;  // KeyboardEvent.code
  std::string_view key;   // KeyboardEvent.key (UTF-8)
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // getModifierState("AltGraph")
  bool repeat = false;
};

struct KeyAction {
  enum class Kind {
    Keystroke,         // a keystroke for the keyboard buffer
    ToggleScrollLock,  // the Scroll Lock flag of the BIOS
    Screenshot,        // F12
  };
  Kind kind = Kind::Keystroke;
  std::uint16_t keystroke = 0;
};

// What a key going down (or repeating, as the PC's typematic repeats) produces: at most one
// action; the page's own keys act once per press.
std::vector<KeyAction> keyDown(const KeyEvent& event);

}  // namespace frontend::web
