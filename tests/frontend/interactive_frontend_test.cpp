// The interactive frontends' common part, with a stand-in frontend whose input arrives on a
// schedule: the key script types first, keys typed meanwhile wait for it, a key wait shows the
// screen and waits for input until a key comes, a pause is waited out, and while the program
// computes the screen is shown only when a show is due.
#include "frontend/common/interactive_frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "frontend/common/key_script.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"

namespace frontend {
namespace {

using std::chrono::milliseconds;

Options withScript(const std::string& script) {
  Options options;
  std::string error;
  options.script = parseKeyScript(script, error).value();
  options.hasScript = true;
  return options;
}

// Each pump or wait delivers the next batch of keys typed on its keyboard (an empty batch:
// nothing came); a wait without a batch lasts until it may.
class StandIn final : public InteractiveFrontend {
 public:
  using InteractiveFrontend::InteractiveFrontend;

  bool start(std::string&) override { return true; }

  std::deque<std::vector<std::uint16_t>> input;
  int pumps = 0, waits = 0, waitingShows = 0, pausingShows = 0, computingShows = 0;
  std::vector<Clock::duration> waitedFor;  // how far ahead each wait was allowed to go

 private:
  void pumpEvents() override {
    ++pumps;
    deliver();
  }
  void waitForEvents(Clock::time_point until) override {
    ++waits;
    waitedFor.push_back(until - Clock::now());
    if (input.empty()) std::this_thread::sleep_until(until);
    deliver();
  }
  void showWaiting() override { ++waitingShows; }
  void showPausing() override {
    ++pausingShows;
    nextShow_ = Clock::now() + milliseconds(5);
  }
  void showComputing(Clock::time_point now) override {
    ++computingShows;
    nextShow_ = now + std::chrono::hours(1);
  }
  Clock::time_point nextChange(Clock::time_point now) const override {
    return now + milliseconds(2);
  }
  mouse::Gestures& gestures() override { return gestures_; }

  void deliver() {
    if (input.empty()) return;
    for (const std::uint16_t key : input.front()) typeKey(key);
    input.pop_front();
  }

  mouse::Gestures gestures_;
};

class Interactive : public ::testing::Test {
 protected:
  void SetUp() override { pc::boot({}); }
  void TearDown() override { pc::attachHost(nullptr); }
};

TEST_F(Interactive, TheScriptTypesFirstAndKeysTypedMeanwhileWaitForIt) {
  StandIn frontend(withScript("ab"));
  pc::attachHost(&frontend);
  frontend.input = {{0x2D78}};  // x, typed while the program computes
  frontend.keyCheck();
  EXPECT_EQ(frontend.pumps, 1);
  EXPECT_EQ(bios::keystrokesWaiting(), 0) << "held while the script types";
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  EXPECT_EQ(bios::readKeystroke(), 0x3062);
  EXPECT_EQ(frontend.pumps, 1) << "nothing but the script while it types";
  // The script is used up: the held key follows.
  EXPECT_EQ(bios::readKeystroke(), 0x2D78);
  EXPECT_EQ(frontend.waitingShows, 0) << "a key was there at once: no wait";
}

TEST_F(Interactive, AKeyWaitShowsTheScreenAndWaitsUntilAKeyComes) {
  StandIn frontend(Options{});
  pc::attachHost(&frontend);
  frontend.input = {{}, {}, {}, {0x011B}};  // nothing at the pump and two waits, then Esc
  EXPECT_EQ(bios::readKeystroke(), 0x011B);
  EXPECT_EQ(frontend.pumps, 1);
  EXPECT_EQ(frontend.waits, 3);
  EXPECT_EQ(frontend.waitingShows, 3);
  // Each wait lasts until the screen next changes by itself.
  for (const auto waited : frontend.waitedFor) EXPECT_LE(waited, milliseconds(2));
}

TEST_F(Interactive, APauseIsWaitedOutAndShown) {
  StandIn frontend(Options{});
  const auto begin = InteractiveFrontend::Clock::now();
  frontend.pause(20);
  EXPECT_GE(InteractiveFrontend::Clock::now() - begin, milliseconds(20));
  EXPECT_EQ(frontend.pumps, 1);
  EXPECT_GE(frontend.waits, 1);
  EXPECT_EQ(frontend.pausingShows, frontend.waits + 1) << "one show at its start, one a wait";
}

TEST_F(Interactive, WhileTheProgramComputesAShowIsMadeOnlyWhenDue) {
  StandIn frontend(Options{});
  for (int i = 0; i < 100; ++i) frontend.keyCheck();
  EXPECT_EQ(frontend.computingShows, 1);
  EXPECT_EQ(frontend.pumps, 1);
}

}  // namespace
}  // namespace frontend
