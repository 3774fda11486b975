// The terminal frontend (`--display terminal`): TROLLDYP in the terminal it was started in.
//
// Text modes are drawn as character cells (cell_screen.h), only the cells that changed, at most
// kFramesPerSecond times a second while the program computes and whenever it waits for a key;
// mode 10h as a picture through libchafa (picture.h), refreshed a few times a second while rows
// are computed. Keys come from the terminal's raw input (key_decoder.h); a key script is typed
// first, as in the window. The terminal is given back on every way out (tty.h); a signal from
// outside ends the run with exit code 128 + its number, after the terminal is restored.
//
// The terminal's own keys: F12 toggles Scroll Lock (shown in the title), Ctrl-L redraws, Ctrl
// with Left, Right and Down are the zoom window's large moves (see key_decoder.h).
//
// The mouse, where the terminal reports it (SGR 1006), types keys as in the window
// (terminal_mouse.h): in the zoom window a click or drag moves the rectangle, the wheel sizes it,
// a double click zooms, a right click leaves; in the menu and the file list a click chooses and a
// double click loads. While the program runs the terminal's own selection needs Shift.
//
// Environment: TROLLDYP_TERMINAL_GRAPHICS chooses the picture's kind; TROLLDYP_LOG=keys logs every
// keystroke stored in the keyboard buffer and each mouse gesture with its keystrokes (the manual's
// rows in src/manual/ list every variable).
#pragma once

#include <memory>

#include "frontend/frontend.h"

namespace frontend::terminal {

inline constexpr int kFramesPerSecond = 30;
// How often the picture is drawn again while rows are computed.
inline constexpr int kPicturesPerSecond = 4;

// The terminal frontend for these options. start() refuses without a usable terminal (TERM unset
// or dumb, standard input or output not a terminal), with a message naming what is missing.
std::unique_ptr<Frontend> makeTerminalFrontend(const Options& options);

}  // namespace frontend::terminal
