/*
 * Plays a scripted user to the program under test. Steps are queued ahead, and the machine's
 * key-wait and idle calls both lead to one routine that takes them from the front, while key
 * checks and pauses are noted and passed to their hooks. Hooks and checks run inside the machine's
 * call and may queue more steps.
 */
#include "support/scripted_host.h"

#include "platform/bios_keyboard.h"

namespace testsupport {

void ScriptedHost::type(const std::vector<std::uint16_t>& keystrokes) {
  for (const std::uint16_t k : keystrokes) steps_.push_back({{k}, {}});
}

void ScriptedHost::typeTogether(std::vector<std::uint16_t> keystrokes) {
  if (!keystrokes.empty()) steps_.push_back({std::move(keystrokes), {}});
}

void ScriptedHost::check(std::function<void()> check) { steps_.push_back({{}, std::move(check)}); }

int ScriptedHost::keystrokesLeft() const {
  int left = 0;
  for (const Step& step : steps_) left += static_cast<int>(step.keystrokes.size());
  return left;
}

void ScriptedHost::keyCheck() {
  ++keyChecks;
  if (atKeyCheck) atKeyCheck();
}

void ScriptedHost::idle() {
  ++idleCalls;
  answer();
}

void ScriptedHost::keyWait() {
  ++keyWaits;
  answer();
}

void ScriptedHost::pause(std::uint32_t ms) {
  pauses.push_back(ms);
  if (atPause) atPause(ms);
}

void ScriptedHost::answer() {
  if (bios::keystrokesWaiting() > 0) return;
  ++waits;
  if (atWait) atWait(waits);
  if (bios::keystrokesWaiting() > 0) return;
  while (!steps_.empty()) {
    // Taken off the queue before its check runs, so that a check may queue or clear steps without
    // disturbing the one in hand.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.check) step.check();
    if (step.keystrokes.empty()) continue;
    std::size_t typed = 0;
    while (typed < step.keystrokes.size() && bios::storeKeystroke(step.keystrokes[typed])) ++typed;
    // What the buffer had no room for waits for the next wait.
    if (typed < step.keystrokes.size())
      steps_.push_front({{step.keystrokes.begin() + long(typed), step.keystrokes.end()}, {}});
    return;
  }
  if (endWhenDone) throw pc::ExitRequest{3};
}

}  // namespace testsupport
