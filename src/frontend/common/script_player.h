// Plays a key script into the running machine, at the moments the machine reports.
//
// Keystrokes enter the keyboard buffer one at a time, only while the buffer is empty:
//   - when the program waits for a key (a DOS idle call in a waiting loop, or a key read that
//     would block);
//   - a keystroke after {poll N} also at the N-th check for a waiting key, counted from the
//     moment the keystroke before it was read (the buffer became empty again).
// {ScrollLock}, {snap} and {dump} take effect when everything before them has been used (the
// buffer is empty) and the program waits for a key. Other checks consume nothing.
//
// Every frontend uses it: the headless runner types nothing else; the window and the terminal type
// the script before any key of their own.
#pragma once

#include <cstddef>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/render/font.h"

namespace frontend {

class ScriptPlayer {
 public:
  // `fonts` is needed only for {snap} tokens in text modes; it must outlive the player.
  ScriptPlayer(std::vector<ScriptToken> tokens, const render::Fonts* fonts);

  // The program checked for a waiting key.
  void keyCheck();

  // The program waits for a key. Carries out the actions that are due and stores the next
  // keystroke when the buffer is empty. Returns false when the buffer is empty and the script has
  // nothing left to type. A snapshot or dump that cannot be written ends the run: a message on
  // standard error and pc::ExitRequest{2}.
  bool wait();

  // Tokens of the script (as written) not used yet.
  std::size_t tokensLeft() const;
  // When the program ends with tokens left: says how many on standard error.
  void reportTokensLeft() const;
  bool finished() const { return next_ >= tokens_.size(); }

  // Whether any token of the script writes a snapshot (and so needs the fonts).
  static bool needsFonts(const std::vector<ScriptToken>& tokens);

 private:
  void store(const ScriptToken& token);
  void carryOut(const ScriptToken& token);

  std::vector<ScriptToken> tokens_;
  const render::Fonts* fonts_;
  std::size_t next_ = 0;
  std::uint32_t checksCounted_ =
      0;  // checks with an empty buffer since the last keystroke was stored
};

}  // namespace frontend
