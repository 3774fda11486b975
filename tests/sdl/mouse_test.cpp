// The pointer in the window as a person uses it: xdotool moves, clicks and turns the wheel on a
// private X server; the window's key log says which keystrokes each gesture handed the program;
// the same keystrokes typed by a headless run give the same picture and the same final screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/common/key_script.h"
#include "frontend/png/png_file.h"
#include "sdl/x11_session.h"
#include "support/child_process.h"
#include "support/key_log.h"
#include "support/test_binary.h"

namespace {

using namespace std::chrono_literals;
using sdltest::WindowInfo;
using sdltest::XServer;
using testsupport::ChildProcess;

constexpr auto kStartTimeout = 20s;   // a sanitizer build starts slowly
constexpr auto kReactTimeout = 30s;   // a loaded machine with a sanitizer build reacts slowly
constexpr auto kRenderTimeout = 60s;  // a sanitizer build computes a picture slowly

const char* const kLeakSuppressions =
    "suppressions=" TROLLDYP_SOURCE_DIR "/tests/sdl/lsan-sdl.supp";

class SdlMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
    char pattern[] = "/tmp/trolldyp-mouse-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    child_.kill();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // trolldyp in a window of raw pixels at scale 1, so that a window point is a frame pixel.
  WindowInfo launch(const std::string& keys) {
    const std::vector<std::string> argv{testsupport::trolldypBinary(),
                                        "--display",
                                        "sdl",
                                        "--scale",
                                        "1",
                                        "--aspect",
                                        "square",
                                        "--keys",
                                        keys};
    const std::map<std::string, std::string> env{{"DISPLAY", server_.display()},
                                                 {"TROLLDYP_LOG", "keys"},
                                                 {"TROLLDYP_KEYLOG", ""},
                                                 {"SDL_RENDER_DRIVER", "software"},
                                                 {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                 {"LSAN_OPTIONS", kLeakSuppressions}};
    std::string error;
    const auto tokens = frontend::parseKeyScript(keys, error);
    EXPECT_TRUE(tokens) << error;
    scriptKeys_ = 0;
    for (const frontend::ScriptToken& t : tokens.value_or(std::vector<frontend::ScriptToken>{}))
      if (t.kind == frontend::TokenKind::Keystroke) ++scriptKeys_;
    EXPECT_TRUE(child_.start({.argv = argv,
                              .directory = dir_,
                              .environment = env,
                              .out = path("out.txt"),
                              .err = path("err.txt")}));
    const auto window = server_.waitForWindow("TROLLDYP", kStartTimeout);
    EXPECT_TRUE(window) << "no window; standard error: " << testsupport::readFile(path("err.txt"));
    if (window) server_.xdotool({"windowfocus", "--sync", std::to_string(window->id)});
    return window.value_or(WindowInfo{});
  }

  bool fileAfterWaiting(const std::string& name, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(path(name)) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return std::filesystem::exists(path(name));
  }

  // The keystrokes stored after the key script's, which come first.
  std::vector<std::string> keys() {
    return testsupport::loggedKeystrokes(testsupport::readFile(path("err.txt")), scriptKeys_);
  }

  // Waits until the last logged keystroke is `last` and no more come for a moment.
  std::vector<std::string> keysEndingWith(const std::string& last,
                                          std::chrono::milliseconds timeout = kReactTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> seen = keys();
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      const std::vector<std::string> now = keys();
      if (now == seen && !now.empty() && now.back() == last) return now;
      seen = now;
    }
    ADD_FAILURE() << "the keystrokes did not end with " << last
                  << "; standard error: " << testsupport::readFile(path("err.txt"));
    return seen;
  }
  // Waits until the first keystroke after the script's has come (for a while at most), then until
  // no keystroke has come for a moment.
  std::vector<std::string> settledKeys() {
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (keys().empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    std::vector<std::string> seen = keys();
    for (;;) {
      std::this_thread::sleep_for(300ms);
      const std::vector<std::string> now = keys();
      if (now == seen) return now;
      seen = now;
    }
  }

  bool xdotool(const WindowInfo& window, std::vector<std::string> args) {
    if (args.front() == "mousemove") {
      args.insert(args.begin() + 1, {"--window", std::to_string(window.id), "--sync"});
    }
    return server_.xdotool(args);
  }

  // A headless run typing "{Esc}V", the keystrokes and then `tail`; its exit code.
  std::optional<int> replay(const std::vector<std::string>& keys, const std::string& tail,
                            const std::string& name) {
    std::string script = "{Esc}V";
    for (const std::string& key : keys) script += "{key " + key + "}";
    script += tail;
    ChildProcess run;
    EXPECT_TRUE(
        run.start({.argv = {testsupport::trolldypBinary(), "--display", "none", "--keys", script},
                   .directory = dir_,
                   .environment = {{"LSAN_OPTIONS", kLeakSuppressions}},
                   .out = path(name + "-out.txt"),
                   .err = path(name + "-err.txt")}));
    return run.wait(kRenderTimeout);
  }

  std::string titleAfterWaiting(const WindowInfo& window, const std::string& wanted) {
    std::string title;
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (std::chrono::steady_clock::now() < end) {
      if (const auto info = server_.window(window.id)) title = info->title;
      if (title == wanted) break;
      std::this_thread::sleep_for(20ms);
    }
    return title;
  }

  // Waits until the window shows exactly the frame above row `rows`; the number of differing
  // pixels seen last.
  long differenceAfterWaiting(const WindowInfo& window, const render::Frame& expected,
                              int rows = 1 << 30) {
    long differing = -1;
    const auto end = std::chrono::steady_clock::now() + kRenderTimeout;
    while (std::chrono::steady_clock::now() < end) {
      const auto image = server_.capture(window.id);
      if (image && image->width == expected.width && image->height == expected.height) {
        differing = 0;
        const std::size_t compared =
            std::size_t(std::min(rows, expected.height)) * std::size_t(expected.width) * 3;
        for (std::size_t i = 0; i < compared; ++i)
          if (image->rgb[i] != expected.rgb[i]) ++differing;
        if (differing == 0) return 0;
      }
      std::this_thread::sleep_for(100ms);
    }
    return differing;
  }

  XServer server_;
  ChildProcess child_;
  std::string dir_;
  std::size_t scriptKeys_ = 0;  // keystrokes of the running key script, first in the log
};

// The first pixel row of the text screen's bottom row, where the status screen shows the
// computing time (which differs from run to run).
constexpr int kTimeRowTop = 24 * 14;

// Menu items on the text screen (25 rows of 14 pixels, 8 pixels a column): item i in row 7 + i,
// from column 7.
std::vector<std::string> menuItem(int i) {
  return {"mousemove", "60", std::to_string((7 + i - 1) * 14 + 7)};
}

TEST_F(SdlMouse, GesturesAreKeysThatAHeadlessRunRepeats) {
  const WindowInfo window = launch("{Esc}V{dump zoom.json}");
  ASSERT_TRUE(fileAfterWaiting("zoom.json", kRenderTimeout)) << "the zoom window never waited";

  // A click moves the rectangle's centre: the keys the log names for the gesture are handed.
  ASSERT_TRUE(xdotool(window, {"mousemove", "500", "80"}));
  ASSERT_TRUE(server_.xdotool({"click", "1"}));
  std::vector<std::string> typed = settledKeys();
  ASSERT_FALSE(typed.empty());
  const std::vector<std::string> gestures =
      testsupport::loggedGestures(testsupport::readFile(path("err.txt")));
  ASSERT_FALSE(gestures.empty());
  EXPECT_EQ(gestures.front().rfind("click 500,80:", 0), 0u) << gestures.front();
  // Two notches towards the user: 2 × 5 steps larger; one away: 5 smaller.
  for (const char* button : {"5", "5", "4"}) ASSERT_TRUE(server_.xdotool({"click", button}));
  // A drag to the left edge and back, then a double click commits: Return.
  ASSERT_TRUE(server_.xdotool({"mousedown", "1"}));
  ASSERT_TRUE(xdotool(window, {"mousemove", "5", "100"}));
  ASSERT_TRUE(xdotool(window, {"mousemove", "480", "120"}));
  ASSERT_TRUE(server_.xdotool({"mouseup", "1"}));
  ASSERT_TRUE(server_.xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  typed = keysEndingWith("1c0d");
  ASSERT_FALSE(typed.empty());
  // The picture was not saved: "n" to the question, then the menu by mouse: "Vis nåværende
  // bilde" computes the zoomed picture.
  ASSERT_TRUE(server_.xdotool({"key", "n"}));
  typed = keysEndingWith("316e");
  ASSERT_TRUE(xdotool(window, menuItem(1)));
  ASSERT_TRUE(server_.xdotool({"click", "1"}));
  typed = keysEndingWith("2f56");

  // The same keys typed headless give the same picture with the same zoom rectangle.
  ASSERT_EQ(replay(typed, "{snap zoomed.png}", "zoomed"), 3);
  std::string error;
  const auto zoomed = png::readPng(path("zoomed.png"), error);
  ASSERT_TRUE(zoomed) << error;
  EXPECT_EQ(differenceAfterWaiting(window, *zoomed), 0);

  // A right click leaves (Esc): the menu over the status screen of the zoomed picture, the same
  // as the headless run's but for the computing time in the bottom row.
  ASSERT_TRUE(xdotool(window, {"mousemove", "100", "100"}));
  ASSERT_TRUE(server_.xdotool({"click", "3"}));
  typed = keysEndingWith("011b");
  ASSERT_EQ(replay(typed, "{snap menu.png}{dump menu.json}", "menu"), 3);
  const auto menu = png::readPng(path("menu.png"), error);
  ASSERT_TRUE(menu) << error;
  EXPECT_EQ(differenceAfterWaiting(window, *menu, kTimeRowTop), 0);
  std::ifstream in(path("menu.json"));
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const auto text = dump["text"].get<std::vector<std::string>>();
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[19].find("X1 : -2.11"), std::string::npos) << "the window was zoomed";
  EXPECT_NE(text[23].find("Linjer: 350/350"), std::string::npos) << text[23];

  // A click on "Avslutt programmet" quits, after "n" to the question; so does the headless run.
  ASSERT_TRUE(xdotool(window, menuItem(5)));
  ASSERT_TRUE(server_.xdotool({"click", "1"}));
  keysEndingWith("1e41");
  ASSERT_TRUE(server_.xdotool({"key", "n"}));
  EXPECT_EQ(child_.wait(kReactTimeout), 0);
  EXPECT_EQ(replay(keys(), "", "final"), 0);
}

TEST_F(SdlMouse, TheTitleShowsThePlanePointUnderThePointerInTheZoomWindow) {
  const WindowInfo window = launch("{Esc}V{dump zoom.json}");
  ASSERT_TRUE(fileAfterWaiting("zoom.json", kRenderTimeout)) << "the zoom window never waited";
  struct Case {
    int x, y;
    const char* title;
  };
  // The default window: 3.23 / 640 a column, 2.5 / 350 a row, three decimals.
  for (const Case c : {Case{0, 349, "TROLLDYP - x -2.110  y -1.250"},
                       Case{320, 174, "TROLLDYP - x -0.495  y 0.000"},
                       Case{639, 0, "TROLLDYP - x 1.115  y 1.243"}}) {
    ASSERT_TRUE(xdotool(window, {"mousemove", std::to_string(c.x), std::to_string(c.y)}));
    EXPECT_EQ(titleAfterWaiting(window, c.title), c.title);
  }
  // Moving the pointer types nothing.
  EXPECT_TRUE(keys().empty());
  // Back in the menu the title has no coordinates.
  ASSERT_TRUE(server_.xdotool({"key", "Escape"}));
  ASSERT_TRUE(xdotool(window, {"mousemove", "300", "300"}));
  EXPECT_EQ(titleAfterWaiting(window, "TROLLDYP"), "TROLLDYP");
}

}  // namespace
