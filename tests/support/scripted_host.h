// One scripted host for the program's tests: it stands where a frontend stands (pc::HostEvents),
// types queued keystrokes when the program waits for a key, runs checks of the machine's state at
// those waits, and records what the machine told it.
//
// A wait is a key wait or an idle call while the keyboard buffer is empty; waits are counted from
// 1. At each wait the host runs `atWait` (which may type keys of its own), then, while the buffer
// is still empty, takes the queued steps in order: each step's check runs, and the first step with
// keystrokes types them (all at once, as many as the buffer holds; the rest at the next wait) and
// ends the wait. With nothing queued the run ends with exit code 3, as a used-up key script ends
// it, or, with endWhenDone false, the host returns and is asked again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/machine.h"

namespace testsupport {

class ScriptedHost : public pc::HostEvents {
 public:
  // Types the keystrokes one a wait.
  void type(const std::vector<std::uint16_t>& keystrokes);
  // Types the keystrokes together, at one wait.
  void typeTogether(std::vector<std::uint16_t> keystrokes);
  // Runs a check at the next wait, before its keystrokes.
  void check(std::function<void()> check);
  // Forgets what is queued.
  void clear() { steps_.clear(); }
  // Steps and keystrokes still queued.
  int stepsLeft() const { return static_cast<int>(steps_.size()); }
  int keystrokesLeft() const;

  std::function<void(int wait)> atWait;  // at each wait, before the queue
  std::function<void()> atKeyCheck;      // at each check for a waiting key
  std::function<void(std::uint32_t ms)> atPause;
  bool endWhenDone = true;

  // What the machine told the host.
  int keyChecks = 0, idleCalls = 0, keyWaits = 0, waits = 0, bells = 0;
  std::vector<std::uint32_t> pauses;

  void keyCheck() override;
  void idle() override;
  void keyWait() override;
  void pause(std::uint32_t ms) override;
  void bell() override { ++bells; }

 private:
  struct Step {
    std::vector<std::uint16_t> keystrokes;
    std::function<void()> check;
  };
  void answer();

  std::deque<Step> steps_;
};

}  // namespace testsupport
