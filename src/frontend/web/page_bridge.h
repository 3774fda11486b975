// What the program's side calls of the web page (web/page.js, which started the module and gave
// it `Module.page`): the canvas, the title, the leave question, the bell, the files kept in
// IndexedDB, and the two waits that hand the browser its turn.
//
// The program runs on the page's own thread. Its waits return to the browser's event loop through
// emscripten's Asyncify: waitForInput() and yieldTurn() unwind the program's stack, let the
// browser paint and deliver events, and rewind it, so that to the program they are ordinary calls
// that take a while. The page queues its events (keys, the pointer, touch, its buttons) and hands
// them over only when takeInput() asks, through the handlers of page_input.h, so that they always
// arrive at one of the program's key checks or waits and never in the middle of its work.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/render/frame.h"

namespace frontend::web::page {

// Whether a page shows the program (false under Node, or when the module was started without it).
bool present();

// Shows the frame on the canvas (which takes the frame's size).
void showFrame(const render::Frame& frame);
void setTitle(const std::string& title);
// Whether leaving the page asks first (the browser's own question).
void setUnsaved(bool unsaved);
void bell();
// Offers the frame as a PNG download of this name.
void saveScreenshot(const render::Frame& frame, const std::string& name);
// The program ended with this exit code; the canvas keeps its last screen.
void exited(int code);

// Hands over the events the page has queued, each through its handler (page_input.h).
void takeInput();
// Returns after `ms` milliseconds, or earlier when an event arrives.
void waitForInput(int ms);
// Returns after one turn of the browser's event loop.
void yieldTurn();

// Writes the drive's folder through to IndexedDB (in the background; changes only).
void keepFiles();

}  // namespace frontend::web::page
