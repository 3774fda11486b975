// The window frontend (`--display sdl`): a desktop window that shows the virtual PC's screen as
// the EGA monitor would and takes the keyboard, built on SDL2.
//
// The program runs on the main thread; the window acts when the machine reports that the
// program checks for a key, waits for one, pauses or rings the bell. It presents at most once
// per refresh of the display while the program computes, and waits for the keyboard (showing the
// blinking cursor and characters) while the program waits. A key script is typed first; then
// the window's keyboard takes over.
//
// Keys of the window itself: Scroll Lock toggles the BIOS flag (shown in the title), F12 writes
// a screenshot TROLLDYP-NNN.PNG into the current directory, Alt+Enter and F11 toggle full
// screen. Closing the window asks first; yes ends the run with exit code 0.
//
// Environment: TROLLDYP_KEYLOG=1 writes every keystroke the window puts into the keyboard buffer
// to standard error ("trolldyp: key 1e61"), to find out what a keyboard layout sends.
#pragma once

#include <memory>

#include "frontend/frontend.h"

namespace frontend::sdl {

// The window frontend for these options (scale, aspect, the key script typed first). start()
// loads the screen fonts and opens the window; it fails when no display can be opened. The
// machine need not exist before the first of its events.
std::unique_ptr<Frontend> makeSdlFrontend(const Options& options);

}  // namespace frontend::sdl
