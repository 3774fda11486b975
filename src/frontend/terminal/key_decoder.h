// Turns the bytes a terminal sends for keys into the PC's keystrokes: BIOS keystroke words (scan
// code high byte, character low byte) with the scan codes of a standard US keyboard, from the
// key catalogue's rows (frontend/common/key_catalogue.h) as the window's keys are, plus the
// terminal's own keys.
//
// Understood: UTF-8 characters (mapped to code page 865; others are dropped); control bytes as
// the PC's Ctrl-letters (Ctrl-C and Ctrl-Z included), Enter, Tab and Backspace; the xterm, VT220,
// rxvt and Linux console sequences (CSI and SS3) for the arrows, Home, End, PgUp, PgDn, Ins, Del,
// F1..F12 and the application keypad, with the modifier parameter for Shift, Alt and Ctrl; Esc
// before a key as Alt; a lone Esc as Esc once no byte has followed for kLoneEscMs. Bytes that
// form no known sequence are dropped whole, so that the next key still arrives.
//
// Keys the terminal keeps for itself, since terminals send no Scroll Lock and mostly nothing for
// Ctrl with keypad keys:
//   F12          toggles Scroll Lock (the BIOS flag);
//   Ctrl-L       redraws the whole terminal;
//   Ctrl+Left, Ctrl+Right, Ctrl+Down give the keystrokes of Ctrl+keypad minus, Ctrl+keypad 5 and
//                Ctrl+keypad plus (8E00h, 8F00h, 9000h), the zoom window's large left, right and
//                down moves, as Ctrl+Up (8D00h) is its large up. The program has no use for the
//                PC's own Ctrl+Left, Ctrl+Right and Ctrl+Down.
// A keypad that does send Ctrl with minus, 5 or plus gives the same keystrokes.
//
// Input events are of a few kinds; mouse reports in the SGR form (CSI < b ; column ; row M or m,
// which the terminal sends once mouse reporting 1000, 1002 and 1006 is on) are one of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::terminal {

// A mouse report as the terminal sends it: the button code (0 left, 1 middle, 2 right, 3 none;
// +32 a move; 64 and 65 the wheel turned away from and towards the user; +4, +8, +16 Shift, Alt,
// Ctrl) and the cell, 1-based; `press` is false for a release.
struct MouseReport {
  int button = 0;
  int column = 0, row = 0;
  bool press = true;
  bool operator==(const MouseReport&) const = default;
};

struct InputEvent {
  enum class Kind {
    Keystroke,         // a keystroke for the keyboard buffer
    ToggleScrollLock,  // the Scroll Lock flag of the BIOS
    Redraw,            // the whole terminal is to be drawn again
    Mouse,             // a mouse report
  };
  Kind kind = Kind::Keystroke;
  std::uint16_t keystroke = 0;
  MouseReport mouse{};
  bool operator==(const InputEvent&) const = default;
};

inline constexpr int kLoneEscMs = 50;

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes arrived at `now`. Appends the events of every complete key among them (and among the
  // bytes kept from before); an unfinished sequence waits for more.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out);
  // Time passed without input: an Esc that waited kLoneEscMs becomes the Esc key, and bytes
  // after it are taken as they are.
  void expire(Clock::time_point now, std::vector<InputEvent>& out);
  // When expire() will have something to do, if bytes are waiting.
  std::optional<Clock::time_point> deadline() const;

 private:
  void decode(std::vector<InputEvent>& out, bool flushing);

  std::string pending_;
  Clock::time_point pendingSince_{};
};

}  // namespace frontend::terminal
