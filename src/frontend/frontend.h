// The interface every frontend implements: it shows the virtual PC's screen and feeds it keys.
//
// A frontend receives the machine's events (pc::HostEvents: a key check, a key wait, a pause, the
// bell, the exit) and acts at those moments, so that a window can present frames and take keys
// without a second thread. Frontends read machine state and push keys through src/platform/ only;
// the program never includes a frontend header.
#pragma once

#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "platform/machine.h"

namespace frontend {

class Frontend : public pc::HostEvents {
 public:
  // Prepares the frontend before the program starts (opens a window, loads fonts). On failure it
  // returns false with a one-line message.
  virtual bool start(std::string& error) = 0;
  // After a failed start: whether it failed because no display could be opened (rather than, say,
  // a font that cannot be read). `--display auto` tells the two apart.
  virtual bool lacksDisplay() const { return false; }
};

enum class Display { Auto, Sdl, Terminal, None };
enum class Aspect { FourThree, Square };

// What the command line tells the frontends. main.cpp's openFrontend() turns it into a started
// frontend: the headless runner for Display::None; for Sdl and Auto the window,
// frontend::sdl::makeSdlFrontend(options) from "frontend/sdl/sdl_frontend.h", which types
// `script` through a frontend::ScriptPlayer before its own keys; for Terminal, and for Auto when no
// display can be opened but standard input and output are terminals,
// frontend::terminal::makeTerminalFrontend(options) from "frontend/terminal/terminal_frontend.h".
struct Options {
  Display display = Display::Auto;
  std::vector<frontend::ScriptToken> script;  // typed before any key of the frontend's own
  bool hasScript = false;                     // --keys or --keys-file was given (even if empty)
  int scale = 2;                              // window scale factor
  Aspect aspect = Aspect::FourThree;          // 4:3: the monitor's proportions; square: raw pixels
};

}  // namespace frontend
