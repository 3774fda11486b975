// The interface every frontend implements: it shows the virtual PC's screen and feeds it keys.
//
// A frontend receives the machine's events (pc::HostEvents: a key check, a key wait, a pause, the
// bell, the exit) and acts at those moments, so that a window can present frames and take keys
// without a second thread. Frontends read machine state and push keys through src/platform/ only;
// the program never includes a frontend header.
#pragma once

#include <string>

#include "platform/machine.h"

namespace frontend {

class Frontend : public pc::HostEvents {
 public:
  // Prepares the frontend before the program starts (opens a window, loads fonts). On failure it
  // returns false with a one-line message.
  virtual bool start(std::string& error) = 0;
};

}  // namespace frontend
