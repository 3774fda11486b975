/*
 * Walks a parsed key script with one index, driven from two sides: keyCheck() counts the program's
 * checks of an empty buffer, and wait() moves on when the program needs a key. Both enter
 * keystrokes through store(), which also restarts the count; actions run only from wait().
 */
#include "frontend/common/script_player.h"

#include <cstdio>
#include <string>

#include "frontend/common/dump.h"
#include "frontend/common/exit_codes.h"
#include "frontend/png/png_file.h"
#include "frontend/render/frame.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"

namespace frontend {
namespace {

[[noreturn]] void endRunForOutputFailure(const std::string& message) {
  std::fprintf(stderr, "trolldyp: %s\n", message.c_str());
  throw pc::ExitRequest{exitcode::kUsage};
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptToken> tokens, const render::Fonts* fonts)
    : tokens_(std::move(tokens)), fonts_(fonts) {}

bool ScriptPlayer::needsFonts(const std::vector<ScriptToken>& tokens) {
  for (const ScriptToken& t : tokens)
    if (t.kind == TokenKind::Snap) return true;
  return false;
}

std::size_t ScriptPlayer::tokensLeft() const {
  std::size_t left = 0;
  for (std::size_t i = next_; i < tokens_.size(); ++i)
    left += std::size_t(tokens_[i].writtenTokens);
  return left;
}

void ScriptPlayer::reportTokensLeft() const {
  const std::size_t left = tokensLeft();
  if (left > 0) std::fprintf(stderr, "trolldyp: %zu key script tokens were not used\n", left);
}

// Checks made while a keystroke still waits do not count. With {poll 3}x, two checks only count
// and the third stores x.
void ScriptPlayer::keyCheck() {
  if (finished() || bios::keystrokesWaiting() > 0) return;
  const ScriptToken& token = tokens_[next_];
  if (token.kind != TokenKind::Keystroke || !token.pollChecks) return;
  if (++checksCounted_ >= *token.pollChecks) store(token);
}

// One call may carry out several actions but stores at most one keystroke. A poll count is not
// waited for here, since a program blocked on a key may make no further checks.
bool ScriptPlayer::wait() {
  if (bios::keystrokesWaiting() > 0) return true;
  while (!finished()) {
    const ScriptToken& token = tokens_[next_];
    if (token.kind == TokenKind::Keystroke) {
      store(token);
      return true;
    }
    // Advanced first, so an action that ends the run by throwing already counts as used.
    ++next_;
    carryOut(token);
  }
  return false;
}

void ScriptPlayer::store(const ScriptToken& token) {
  bios::storeKeystroke(token.keystroke);
  ++next_;
  checksCounted_ = 0;
}

void ScriptPlayer::carryOut(const ScriptToken& token) {
  std::string error;
  switch (token.kind) {
    case TokenKind::Keystroke: break;
    case TokenKind::ScrollLock: bios::toggleScrollLock(); break;
    case TokenKind::Snap: {
      // Stands in when the player was given no fonts; needsFonts() tells a caller beforehand
      // whether a snapshot will want them.
      static const render::Fonts kNoFonts;
      const render::Frame frame = render::renderFrame(pc::machine(), fonts_ ? *fonts_ : kNoFonts);
      if (!png::writePng(token.path, frame, error, pc::machine().drive->hostFolder()))
        endRunForOutputFailure(error);
      break;
    }
    case TokenKind::Dump:
      if (!writeDump(token.path, error)) endRunForOutputFailure(error);
      break;
  }
}

}  // namespace frontend
