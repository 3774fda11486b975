#include "frontend/headless/headless_frontend.h"

#include <cstdio>

namespace headless {

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptToken> script)
    : needsFonts_(ScriptPlayer::needsFonts(script)), player_(std::move(script), &fonts_) {}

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
  if (!player_.wait()) throw pc::ExitRequest{kScriptUsedUpExitCode};
}

void HeadlessFrontend::exiting(int) {
  const std::size_t left = player_.tokensLeft();
  if (left > 0) std::fprintf(stderr, "trolldyp: %zu key script tokens were not used\n", left);
}

}  // namespace headless
