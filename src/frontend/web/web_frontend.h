// The web page's frontend (`--display web`, the WebAssembly build): the virtual PC's screen on the
// page's canvas, its keyboard, pointer and touch, and the drive's folder kept in the browser.
//
// The program runs on the page's thread (page_bridge.h): while it waits for a key the page shows
// the blinking screen and takes its events; while it computes, each key check that finds a show
// due draws the screen and gives the browser a turn, so that the page stays alive and Esc stops a
// picture as on the PC. A key script is typed first; then the page's keys take over.
//
// Keys of the page itself: Scroll Lock (and the page's Scroll Lock button) toggles the BIOS flag,
// shown in the title; F12 (and a button) offers a PNG screenshot TROLLDYP-NNN.PNG. The title shows
// what the window's shows: Scroll Lock, the plane point under the pointer in the zoom window, and
// where the printer's output went. Leaving the page while the picture holds unsaved rows asks
// first (the browser's own question). After every wait for a key that follows a change of the
// drive's folder, the folder is written through to IndexedDB.
#pragma once

#include <memory>

#include "frontend/frontend.h"

namespace frontend::web {

// The page's frontend for these options (the key script typed first). start() loads the screen
// fonts and fails, as lacking a display, when no page started the module.
std::unique_ptr<Frontend> makeWebFrontend(const Options& options);

}  // namespace frontend::web
