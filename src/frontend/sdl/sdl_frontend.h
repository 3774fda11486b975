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
// a screenshot TROLLDYP-NNN.PNG into the drive's folder (what the window shows: 640 × 480 for the
// 640 × 350 screen at 4:3, the raw frame with --aspect square), Alt+Enter and F11 toggle full
// screen. Closing the window ends the run with exit code 0; while the picture holds unsaved rows
// it asks first, inside the window (close_question.h). After a run that ended with another code
// the window shows the final screen until a key or a close. The title bar notes screenshots and
// where the printer's output went (title_notes.h).
//
// The pointer types keys the program understands (mouse_input.h, frontend/mouse/gestures.h): in
// the zoom window a click or drag moves the rectangle, the wheel sizes it, a double click zooms, a
// right click leaves; in the menu and the file list a click chooses and a double click loads. The
// keystrokes of a gesture are handed to the keyboard buffer one at a time, whenever the program
// waits for a key with the buffer empty.
//
// TROLLDYP_LOG=keys logs every keystroke stored in the keyboard buffer ("trolldyp: [keys]
// keystroke 1E61h 'a' stored"), to find out what a keyboard layout sends, and each pointer
// gesture with its keystrokes ("trolldyp: [keys] gesture click 500,80: 8F00h …").
#pragma once

#include <memory>

#include "frontend/frontend.h"

namespace frontend::sdl {

// The window frontend for these options (scale, aspect, the key script typed first). start()
// loads the screen fonts and opens the window; it fails when no display can be opened. The
// machine need not exist before the first of its events.
std::unique_ptr<Frontend> makeSdlFrontend(const Options& options);

}  // namespace frontend::sdl
