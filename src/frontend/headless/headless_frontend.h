// The headless frontend (`--display none`): no screen, no keys of its own. It types its key
// script (see script_player.h), returns from pauses at once, and ends the run with exit code 3
// when the program waits for a key after the script has been used up. Tokens left when the
// program ends are reported on standard error.
#pragma once

#include <vector>

#include "frontend/common/script_player.h"
#include "frontend/frontend.h"
#include "frontend/render/font.h"

namespace headless {

class HeadlessFrontend : public frontend::Frontend {
 public:
  explicit HeadlessFrontend(std::vector<frontend::ScriptToken> script);

  // Loads the screen fonts when the script takes snapshots.
  bool start(std::string& error) override;

  void keyCheck() override;
  void idle() override;
  void keyWait() override;
  void exiting(int code) override;

 private:
  void waitForKey();

  bool needsFonts_;
  render::Fonts fonts_;  // filled by start(); the player keeps a pointer to it
  frontend::ScriptPlayer player_;
};

}  // namespace headless
