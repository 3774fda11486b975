/*
 * Passes the machine's events on to the script player; idle() and keyWait() share one path, which
 * throws pc::ExitRequest once wait() fails.
 */
#include "frontend/headless/headless_frontend.h"

#include "frontend/common/exit_codes.h"

namespace headless {

// needsFonts_ is declared before player_, so it is initialized first and the script is examined
// before std::move hands it over.
HeadlessFrontend::HeadlessFrontend(std::vector<frontend::ScriptToken> script)
    : needsFonts_(frontend::ScriptPlayer::needsFonts(script)),
      player_(std::move(script), &fonts_) {}

bool HeadlessFrontend::start(std::string& error) {
  if (!needsFonts_) return true;
  auto loaded = render::loadFonts(error);
  if (!loaded) return false;
  fonts_ = std::move(*loaded);
  return true;
}

void HeadlessFrontend::keyCheck() { player_.keyCheck(); }

void HeadlessFrontend::idle() { waitForKey(); }

void HeadlessFrontend::keyWait() { waitForKey(); }

void HeadlessFrontend::waitForKey() {
  if (!player_.wait()) throw pc::ExitRequest{exitcode::kScriptUsedUp};
}

void HeadlessFrontend::exiting(int) { player_.reportTokensLeft(); }

}  // namespace headless
