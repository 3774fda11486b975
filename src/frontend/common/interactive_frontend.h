// What the interactive frontends (the window, the terminal) do at the machine's events, written
// once: the key script types first, then the frontend's own keys and the pointer's gestures; while
// the program waits for a key the screen is kept up to date and the frontend waits for its input
// until the screen next changes by itself; a pause is waited out the same way; while the program
// computes, each key check gives the screen its turn when one is due.
//
// A frontend derives from it and supplies the hooks: taking its input (pumpEvents, waitForEvents,
// which may end the run by throwing pc::ExitRequest), showing the screen (showWaiting,
// showPausing, showComputing, each setting nextShow_), when the screen next changes by itself
// (nextChange), and its pointer's gestures.
#pragma once

#include <chrono>
#include <cstdint>

#include "frontend/common/script_player.h"
#include "frontend/common/typed_keys.h"
#include "frontend/frontend.h"
#include "frontend/mouse/gestures.h"
#include "frontend/render/font.h"

namespace frontend {

class InteractiveFrontend : public Frontend {
 public:
  using Clock = std::chrono::steady_clock;

  explicit InteractiveFrontend(const Options& options);

  void keyCheck() final;
  void idle() final;
  void keyWait() final;
  void pause(std::uint32_t ms) final;

 protected:
  // Takes the input that is waiting, without waiting.
  virtual void pumpEvents() = 0;
  // Waits for input until `until` at the latest, taking what comes.
  virtual void waitForEvents(Clock::time_point until) = 0;
  // Brings the screen up to date while the program waits for a key.
  virtual void showWaiting() = 0;
  // Brings the screen up to date during a pause.
  virtual void showPausing() = 0;
  // The program computes and checked for a key at `now`, when a show was due.
  virtual void showComputing(Clock::time_point now) = 0;
  // The next moment the screen changes by itself (a blink toggle, the end of a note), or the
  // frontend's input needs a look (a lone Esc).
  virtual Clock::time_point nextChange(Clock::time_point now) const = 0;
  virtual mouse::Gestures& gestures() = 0;
  // At each wait for a key, before the keys are looked at.
  virtual void atKeyWait() {}

  bool scriptTyping() const { return !player_.finished(); }
  // Whether the key script takes snapshots, for which the fonts must be loaded.
  bool scriptNeedsFonts() const { return scriptNeedsFonts_; }
  // A key of the frontend's own keyboard: it wins over the keys of a gesture still waiting.
  void typeKey(std::uint16_t keystroke);

  render::Fonts fonts_;  // loaded by start(); the player keeps a pointer to them
  ScriptPlayer player_;
  TypedKeys typed_;
  // While the program computes, the screen is shown again no earlier than this; each show sets it.
  Clock::time_point nextShow_{};

 private:
  bool scriptNeedsFonts_;
};

}  // namespace frontend
