// Bad input in the window, tried for a bounded time from a seed (tests/support/soak.h): key
// presses of every kind, the pointer's clicks, drags and wheel, full screen, resizes (also while
// a picture is computed) and close requests answered any way; and closes around a save. Nothing
// may be lost (every picture file whole, no temporary file left), the program never hangs (it
// still ends when the window is closed at the end), and no run ends with a fault.
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sdl/window_fixture.h"
#include "support/key_log.h"
#include "support/soak.h"

namespace {

using namespace std::chrono_literals;
using sdltest::WindowInfo;
using Clock = std::chrono::steady_clock;

class WindowSoak : public sdltest::SdlWindow {
 protected:
  // Closes the window and confirms, until the run ends; its exit code, or nothing.
  std::optional<int> closeFromAnywhere(const WindowInfo& window) {
    for (int attempt = 0; attempt < 20 && child_.running(); ++attempt) {
      server_.requestClose(window.id);
      std::this_thread::sleep_for(300ms);
      if (!child_.running()) break;
      server_.xdotool({"key", "j"});  // the close question's yes, if it asks
      std::this_thread::sleep_for(300ms);
    }
    return child_.wait(sdltest::kReactTimeout);
  }
};

// The keys a user presses (xdotool's names), the menu's letters more often than the rest.
const std::vector<std::vector<std::string>>& keyPresses() {
  static const std::vector<std::vector<std::string>> keys = {{"key", "v"},
                                                             {"key", "v"},
                                                             {"key", "l"},
                                                             {"key", "h"},
                                                             {"key", "r"},
                                                             {"key", "n"},
                                                             {"key", "a"},
                                                             {"key", "j"},
                                                             {"key", "n"},
                                                             {"key", "d"},
                                                             {"key", "b"},
                                                             {"key", "plus"},
                                                             {"key", "minus"},
                                                             {"key", "1"},
                                                             {"key", "0"},
                                                             {"key", "period"},
                                                             {"type", "æøå"},
                                                             {"key", "Return"},
                                                             {"key", "Return"},
                                                             {"key", "Escape"},
                                                             {"key", "Escape"},
                                                             {"key", "Tab"},
                                                             {"key", "BackSpace"},
                                                             {"key", "ctrl+y"},
                                                             {"key", "ctrl+c"},
                                                             {"key", "Up"},
                                                             {"key", "Down"},
                                                             {"key", "Left"},
                                                             {"key", "Right"},
                                                             {"key", "Home"},
                                                             {"key", "End"},
                                                             {"key", "Prior"},
                                                             {"key", "Next"},
                                                             {"key", "Insert"},
                                                             {"key", "Delete"},
                                                             {"key", "F1"},
                                                             {"key", "F10"},
                                                             {"key", "shift+F1"},
                                                             {"key", "alt+x"},
                                                             {"key", "ctrl+Up"},
                                                             {"key", "ctrl+KP_Subtract"},
                                                             {"key", "KP_5"},
                                                             {"key", "Scroll_Lock"},
                                                             {"key", "F12"},
                                                             {"key", "F11"},
                                                             {"key", "alt+Return"},
                                                             {"type", "LSOAK\n"},
                                                             {"type", "LBILDE\n"},
                                                             {"type", "Hx\n"}};
  return keys;
}

TEST_F(WindowSoak, RandomInputResizesAndClosesLoseNothingAndNeverHang) {
  const testsupport::SoakSettings soak = testsupport::soakSettings();
  SCOPED_TRACE("TROLLDYP_SOAK_SEED=" + std::to_string(soak.seed));
  std::mt19937 random(soak.seed);
  const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  const Clock::time_point end = Clock::now() + soak.duration;
  int runs = 0;
  while (Clock::now() < end || runs == 0) {
    ++runs;
    const WindowInfo window = launch({"--threads", "2"}, pick(2) == 0 ? "4:3" : "square");
    ASSERT_NE(window.id, 0u);
    const std::string id = std::to_string(window.id);
    while (child_.running() && Clock::now() < end) {
      const int action = pick(100);
      if (action < 75) {
        server_.xdotool(keyPresses()[std::size_t(pick(int(keyPresses().size())))]);
      } else if (action < 85) {
        const std::string x = std::to_string(pick(640)), y = std::to_string(pick(480));
        server_.xdotool({"mousemove", "--window", id, x, y});
        const int what = pick(5);
        if (what == 0) server_.xdotool({"click", "--repeat", "2", "1"});
        else if (what == 1) server_.xdotool({"click", "3"});
        else if (what == 2) server_.xdotool({"click", pick(2) == 0 ? "4" : "5"});
        else if (what == 3) {
          server_.xdotool({"mousedown", "1"});
          server_.xdotool({"mousemove", "--window", id, std::to_string(pick(640)), y});
          server_.xdotool({"mouseup", "1"});
        } else {
          server_.xdotool({"click", "1"});
        }
      } else if (action < 93) {
        server_.xdotool(
            {"windowsize", id, std::to_string(100 + pick(900)), std::to_string(80 + pick(650))});
      } else if (action < 96) {
        server_.requestClose(window.id);  // answered by the next keys, whatever they are
      } else {
        server_.xdotool({"windowfocus", id});
        std::this_thread::sleep_for(std::chrono::milliseconds(pick(400)));
      }
    }
    const std::optional<int> code =
        child_.running() ? closeFromAnywhere(window) : child_.wait(sdltest::kReactTimeout);
    EXPECT_EQ(code, 0) << "standard error: "
                       << testsupport::withoutKeyLog(testsupport::readFile(path("err.txt")));
    EXPECT_EQ(testsupport::folderProblems(dir_), std::vector<std::string>{});
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("runs", runs);
}

// A picture that takes a few seconds (a window inside the set at 9999 iterations, without cycle
// detection, on one thread) computed
// while the window is resized and put in and out of full screen: its pixels are those of a run
// without a screen.
TEST_F(WindowSoak, ResizesDuringAComputationChangeNothingInThePicture) {
  const std::string keys =
      "{Esc}N{Ctrl-Y}9999{Ctrl-Y}-0.6{Down}{Ctrl-Y}-0.1{Down}{Ctrl-Y}-0.2{Down}"
      "{Ctrl-Y}0.2{PgDn}V{dump done.json}";
  testsupport::ChildProcess reference;
  ASSERT_TRUE(reference.start({.argv = {testsupport::trolldypBinary(), "--display", "none",
                                        "--threads", "1", "--keys", keys},
                               .directory = dir_,
                               .environment = {{"TROLLDYP_CYCLES", "0"}},
                               .out = path("ref-out.txt"),
                               .err = path("ref-err.txt")}));
  EXPECT_EQ(reference.wait(60s), 3);  // the script is used up in the zoom window
  std::filesystem::rename(path("done.json"), path("ref.json"));

  std::mt19937 random(testsupport::soakSettings().seed);
  const WindowInfo window =
      launch({"--threads", "1", "--keys", keys}, "4:3", false, {{"TROLLDYP_CYCLES", "0"}});
  const std::string id = std::to_string(window.id);
  int resizes = 0;
  const Clock::time_point end = Clock::now() + 120s;
  while (!std::filesystem::exists(path("done.json")) && Clock::now() < end) {
    if (random() % 8 == 0) server_.xdotool({"key", "F11"});
    else
      server_.xdotool({"windowsize", id, std::to_string(120 + random() % 900),
                       std::to_string(90 + random() % 650)});
    ++resizes;
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
  }
  ASSERT_TRUE(fileAfterWaiting("done.json"));
  std::ifstream a(path("ref.json")), b(path("done.json"));
  const auto expected = nlohmann::json::parse(a, nullptr, false);
  const auto shown = nlohmann::json::parse(b, nullptr, false);
  ASSERT_FALSE(shown.is_discarded());
  EXPECT_TRUE(shown["pixels"] == expected["pixels"]) << "after " << resizes << " resizes";
  // Out of the zoom window, and quit without saving.
  for (const char* key : {"Escape", "a", "n"}) server_.xdotool({"key", key});
  EXPECT_EQ(child_.wait(sdltest::kReactTimeout), 0);
}

// Closes around a save over an earlier picture (confirmed, as the picture is unsaved until the
// save is done): the file is the earlier one or the new one, whole, and no temporary file is left.
TEST_F(WindowSoak, ClosingAroundASaveLosesNothing) {
  const std::string save = "{Esc}V{Esc}L{Ctrl-Y}SOAK{Enter}";
  {
    testsupport::ChildProcess first;
    ASSERT_TRUE(first.start(
        {.argv = {testsupport::trolldypBinary(), "--display", "none", "--keys", save + "A"},
         .directory = dir_,
         .out = path("first-out.txt"),
         .err = path("first-err.txt")}));
    ASSERT_EQ(first.wait(60s), 0);
  }
  const std::string earlier = testsupport::readFile(path("SOAK.TDP"));
  std::mt19937 random(testsupport::soakSettings().seed);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    std::ofstream(path("SOAK.TDP"), std::ios::binary) << earlier;
    const WindowInfo window = launch({"--threads", "2", "--keys", "{Esc}V{Enter}NV" + save + "J"});
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 600));
    EXPECT_EQ(closeFromAnywhere(window), 0);
    EXPECT_EQ(testsupport::folderProblems(dir_), std::vector<std::string>{});
  }
}

}  // namespace
