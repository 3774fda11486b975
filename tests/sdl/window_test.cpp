// The window frontend as a person uses it: what it shows, the keys it types, its own keys.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cp865.h"
#include "sdl/window_fixture.h"

namespace {

using namespace std::chrono_literals;
using namespace sdltest;
using testsupport::ChildProcess;

TEST_F(SdlWindow, ShowsTheScreenAsASnapshotShowsIt) {
  // The program opens with its about box, whose "Trykk en tast" blinks (attribute bit 7).
  const WindowInfo window = launch({"--keys", "{snap snap.png}{dump d.json}"});
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 350);
  const render::Frame snap = readPicture("snap.png");
  const std::vector<std::string> attributes = blinkingCellsAfterWaiting("d.json");
  ASSERT_EQ(attributes.size(), 25u);
  // The window matches the snapshot whenever blinking text shows,
  EXPECT_EQ(differenceAfterWaiting(window, snap), 0);
  // and in between it differs from it only in cells whose attribute has bit 7 set.
  std::optional<Image> hidden;
  const auto end = std::chrono::steady_clock::now() + kReactTimeout;
  while (!hidden && std::chrono::steady_clock::now() < end) {
    const auto image = server_.capture(window.id);
    if (image && image->width == snap.width && image->height == snap.height &&
        image->rgb != snap.rgb)
      hidden = image;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(hidden) << "the blinking text never blinked";
  for (int y = 0; y < snap.height; ++y)
    for (int x = 0; x < snap.width; ++x) {
      const render::Rgb s = snap.at(x, y);
      const std::uint32_t expected = std::uint32_t(s.r) << 16 | std::uint32_t(s.g) << 8 | s.b;
      if (hidden->pixel(x, y) != expected) {
        const char high = attributes[std::size_t(y / 14)][std::size_t(x / 8) * 2];
        EXPECT_TRUE(high >= '8') << "pixel " << x << ", " << y << " changed";
      }
    }
  EXPECT_EQ(closeAtOnce(window), 0);
}

TEST_F(SdlWindow, FourToThreeKeepsTheMonitorsProportionsInAnyWindow) {
  const WindowInfo window = launch({}, "4:3");
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  // A wider window: the 640 × 480 picture sits in the middle with black bars either side.
  // (All of it on the screen, so that the X server can read its pixels back.)
  server_.xdotool({"windowmove", "--sync", std::to_string(window.id), "0", "0"});
  server_.xdotool({"windowsize", "--sync", std::to_string(window.id), "1000", "480"});
  const auto inked = [](const Image& image, int x0, int x1) {
    for (int y = 0; y < image.height; ++y)
      for (int x = x0; x < x1; ++x)
        if (image.pixel(x, y) != 0) return true;
    return false;
  };
  std::optional<Image> image;
  const auto end = std::chrono::steady_clock::now() + kReactTimeout;
  do {
    std::this_thread::sleep_for(50ms);
    image = server_.capture(window.id);
  } while (std::chrono::steady_clock::now() < end &&
           !(image && image->width == 1000 && inked(*image, 180, 260)));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1000);
  EXPECT_TRUE(inked(*image, 180, 260)) << "the title at the picture's top left";
  EXPECT_FALSE(inked(*image, 0, 180)) << "left bar";
  EXPECT_FALSE(inked(*image, 820, 1000)) << "right bar";
  EXPECT_EQ(closeAtOnce(window), 0);
}

struct TypedKey {
  const char* name;
  std::vector<std::string> xdotool;
  const char* keystroke;  // the BIOS word: scan code, character
};

void PrintTo(const TypedKey& key, std::ostream* out) { *out << key.name; }

class SdlWindowKeys : public SdlWindow, public ::testing::WithParamInterface<TypedKey> {};

TEST_P(SdlWindowKeys, ArriveAsThePcKeyboardTypesThem) {
  // Type only once the program waits for a key in its about box: its opening animation pumps
  // events too, and the first keys of a slow start would otherwise race the window's set-up.
  const WindowInfo window = launch({"--keys", "{dump ready.json}"});
  ASSERT_EQ(blinkingCellsAfterWaiting("ready.json").size(), 25u);
  // xdotool types a character its keymap lacks (ø, å, æ) by binding it to a spare key code for
  // the moment of the press; a client that reads the keymap late can miss that moment, so a key
  // that never arrived is typed once more.
  std::vector<std::string> keys;
  for (int attempt = 0; attempt < 3 && keys.empty(); ++attempt) {
    ASSERT_TRUE(server_.xdotool(GetParam().xdotool));
    keys = loggedKeysAfterWaiting(1, 3s);
  }
  ASSERT_FALSE(keys.empty()) << "standard error: " << testsupport::readFile(path("err.txt"));
  EXPECT_EQ(keys.front(), GetParam().keystroke);
  EXPECT_EQ(closeAtOnce(window), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SdlWindowKeys,
    ::testing::Values(
        TypedKey{"LowerA", {"type", "a"}, "1e61"}, TypedKey{"UpperA", {"key", "shift+a"}, "1e41"},
        TypedKey{"OSlash", {"type", "ø"}, "009b"}, TypedKey{"ARing", {"type", "å"}, "0086"},
        TypedKey{"AE", {"type", "æ"}, "0091"}, TypedKey{"Digit", {"type", "1"}, "0231"},
        TypedKey{"Enter", {"key", "Return"}, "1c0d"}, TypedKey{"Esc", {"key", "Escape"}, "011b"},
        TypedKey{"Up", {"key", "Up"}, "4800"}, TypedKey{"F10", {"key", "F10"}, "4400"},
        TypedKey{"ShiftF1", {"key", "shift+F1"}, "5400"},
        TypedKey{"CtrlY", {"key", "ctrl+y"}, "1519"}, TypedKey{"AltX", {"key", "alt+x"}, "2d00"},
        TypedKey{"CtrlUp", {"key", "ctrl+Up"}, "8d00"},
        TypedKey{"CtrlKpMinus", {"key", "ctrl+KP_Subtract"}, "8e00"},
        TypedKey{"CtrlKp5", {"key", "ctrl+KP_5"}, "8f00"},
        TypedKey{"CtrlKpPlus", {"key", "ctrl+KP_Add"}, "9000"},
        TypedKey{"KpMinus", {"key", "KP_Subtract"}, "4a2d"}),
    [](const ::testing::TestParamInfo<TypedKey>& info) { return std::string(info.param.name); });

TEST_F(SdlWindow, ScrollLockTogglesTheBiosFlagShownInTheTitle) {
  // The script's {ScrollLock} turns it on before the window's keyboard takes over.
  const WindowInfo window = launch({"--keys", "{ScrollLock}"});
  EXPECT_EQ(titleAfterWaiting(window, "TROLLDYP [Scroll Lock]"), "TROLLDYP [Scroll Lock]");
  server_.xdotool({"key", "Scroll_Lock"});
  EXPECT_EQ(titleAfterWaiting(window, "TROLLDYP"), "TROLLDYP");
  server_.xdotool({"key", "Scroll_Lock"});
  EXPECT_EQ(titleAfterWaiting(window, "TROLLDYP [Scroll Lock]"), "TROLLDYP [Scroll Lock]");
  EXPECT_TRUE(loggedKeys().empty()) << "Scroll Lock is no keystroke";
  EXPECT_TRUE(child_.running());
  EXPECT_EQ(closeAtOnce(window), 0);
}

// The status screen's coordinate lines ("X1 : …", "X2 : …") among the lines of a final screen or
// of a dump's text.
std::vector<std::string> coordinateLines(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    for (const char* label : {"X1 : ", "X2 : ", "Y1 : ", "Y2 : "})
      if (const auto at = line.find(label); at != std::string::npos) {
        std::string value = line.substr(at);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        found.push_back(value);
      }
  return found;
}

// Scroll Lock pressed in the window turns the zoom window's arrow keys into large moves: the run
// ends with the window that a headless run gets from a script making the same moves.
TEST_F(SdlWindow, ScrollLockMakesTheZoomWindowsArrowsLargeMoves) {
  ChildProcess reference;
  ASSERT_TRUE(
      reference.start({.argv = {testsupport::trolldypBinary(), "--display", "none", "--keys",
                                "{Esc}V{ScrollLock}{Right}{Right}{Enter}N{dump ref.json}"},
                       .directory = dir_,
                       .environment = {{"LSAN_OPTIONS", "suppressions=" TROLLDYP_SOURCE_DIR
                                                        "/tests/sdl/lsan-sdl.supp"}},
                       .out = path("ref-out.txt"),
                       .err = path("ref-err.txt")}));
  EXPECT_EQ(reference.wait(kReactTimeout), 3);  // the script is used up in the menu
  std::ifstream in(path("ref.json"));
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const std::vector<std::string> expected =
      coordinateLines(dump["text"].get<std::vector<std::string>>());
  ASSERT_EQ(expected.size(), 4u);

  const WindowInfo window = launch({"--keys", "{Esc}V{dump zoom.json}"});
  ASSERT_TRUE(fileAfterWaiting("zoom.json")) << "the zoom window never waited for a key";
  for (const char* key : {"Scroll_Lock", "Right", "Right", "Return", "n"})
    server_.xdotool({"key", key});
  ASSERT_EQ(loggedKeysAfterWaiting(4).size(), 4u);  // Scroll Lock itself is no keystroke
  // The save question of the committed zoom was answered: nothing is left to lose.
  EXPECT_EQ(closeAtOnce(window), 0);
  std::vector<std::string> finalScreen;
  std::istringstream out(testsupport::readFile(path("out.txt")));
  for (std::string line; std::getline(out, line);) finalScreen.push_back(line);
  EXPECT_EQ(coordinateLines(finalScreen), expected);
}

TEST_F(SdlWindow, F12WritesTheScreenUnderTheFirstFreeName) {
  {
    std::ofstream taken(path("TROLLDYP-000.PNG"));
    taken << "kept";
  }
  const WindowInfo window = launch({"--keys", "{snap snap.png}"});
  const render::Frame snap = readPicture("snap.png");  // the program waits for a key now
  server_.xdotool({"key", "F12"});
  const std::string note = "TROLLDYP - skjermbildet er lagret som TROLLDYP-001.PNG";
  EXPECT_EQ(titleAfterWaiting(window, note), note);
  const render::Frame shot = readPicture("TROLLDYP-001.PNG");
  EXPECT_EQ(shot.width, snap.width);
  EXPECT_EQ(shot.height, snap.height);
  EXPECT_TRUE(shot.rgb == snap.rgb) << "the screenshot shows what a snapshot shows";
  EXPECT_EQ(testsupport::readFile(path("TROLLDYP-000.PNG")), "kept");
  // F12, F11 and Alt+Enter (full screen) never reach the program.
  server_.xdotool({"key", "F11"});
  server_.xdotool({"key", "F11"});
  server_.xdotool({"key", "alt+Return"});
  server_.xdotool({"key", "alt+Return"});
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(loggedKeys().empty());
  EXPECT_TRUE(child_.running());
  EXPECT_EQ(closeAtOnce(window), 0);
}

// At 4:3 F12 writes what the window shows: the 640 × 350 picture as 640 × 480, each row the
// picture's row under its centre, every pixel one of the picture's own colours.
TEST_F(SdlWindow, F12AtFourToThreeWritesThePictureAsTheWindowShowsIt) {
  const WindowInfo window = launch({"--keys", "{Esc}V{snap snap.png}"}, "4:3");
  const render::Frame snap = readPicture("snap.png");  // the zoom window waits for a key now
  ASSERT_EQ(snap.width, 640);
  ASSERT_EQ(snap.height, 350);
  const std::vector<std::string> keysBefore = loggedKeys();
  server_.xdotool({"key", "F12"});
  const std::string note = "TROLLDYP - skjermbildet er lagret som TROLLDYP-000.PNG";
  EXPECT_EQ(titleAfterWaiting(window, note), note);
  const render::Frame shot = readPicture("TROLLDYP-000.PNG");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  for (int y = 0; y < shot.height; ++y) {
    const int source = (2 * y + 1) * 350 / 960;
    for (int x = 0; x < shot.width; ++x)
      ASSERT_EQ(shot.at(x, y), snap.at(x, source)) << x << "," << y;
  }
  EXPECT_EQ(loggedKeys(), keysBefore) << "F12 never reaches the program";
  // Out of the zoom window, quit, and no save.
  for (const char* key : {"Escape", "a", "n"}) server_.xdotool({"key", key});
  EXPECT_EQ(child_.wait(kReactTimeout), 0);
}

// Closed from a shell, the window leaves the terminal alone: the final text screen goes to
// standard output only where it is no terminal (as out.txt in the other tests).
TEST_F(SdlWindow, AClosedWindowWritesNoScreenIntoTheTerminal) {
  const WindowInfo window = launch({"--keys", "{dump ready.json}"}, "square", true);
  ASSERT_EQ(blinkingCellsAfterWaiting("ready.json").size(), 25u);  // the about box shows
  EXPECT_EQ(closeAtOnce(window), 0);
  const std::string shown = terminalOutput();
  EXPECT_EQ(shown.find("TROLLDYP"), std::string::npos) << shown;
}

// The screen is 1024 × 768: --scale 4 at 4:3 (2560 × 1920) does not fit, and the window says what
// it uses instead.
TEST_F(SdlWindow, AScaleThatDoesNotFitSaysWhatItUses) {
  const WindowInfo window = launch({"--scale", "4"}, "4:3");
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  EXPECT_EQ(closeAtOnce(window), 0);
  std::vector<std::string> ours;  // the sanitizers may add their own report
  std::istringstream err(testsupport::readFile(path("err.txt")));
  for (std::string line; std::getline(err, line);)
    if (line.rfind("trolldyp: ", 0) == 0) ours.push_back(line);
  EXPECT_EQ(ours, (std::vector<std::string>{"trolldyp: --scale 4 does not fit the screen "
                                            "(1024x768 usable); using --scale 1"}));
}

TEST(SdlWithoutDisplay, AutoAndSdlFailWithAClearMessage) {
  char pattern[] = "/tmp/trolldyp-nodisplay-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  struct Case {
    const char* display;  // --display
    const char* x11;      // DISPLAY
    const char* message;  // the line of our own, exactly; or its start, with `prefix`
    bool prefix;
  };
  for (const Case c : {
           Case{"auto", "", "trolldyp: no display can be opened", true},
           Case{"sdl", "",
                "trolldyp: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set",
                false},
           Case{"sdl", ":987", "trolldyp: cannot open the display \":987\"", false},
           Case{"auto", ":987",
                "trolldyp: no display can be opened (cannot open the display "
                "\":987\"), and --display terminal needs",
                true},
       }) {
    SCOPED_TRACE(std::string(c.display) + " " + c.x11);
    ChildProcess child;
    ASSERT_TRUE(child.start({.argv = {testsupport::trolldypBinary(), "--display", c.display},
                             .directory = dir,
                             .environment = {{"DISPLAY", c.x11},
                                             {"WAYLAND_DISPLAY", ""},
                                             {"SDL_VIDEODRIVER", ""},
                                             {"LSAN_OPTIONS", "suppressions=" TROLLDYP_SOURCE_DIR
                                                              "/tests/sdl/lsan-sdl.supp"}},
                             .out = dir + "/out.txt",
                             .err = dir + "/err.txt"}));
    EXPECT_EQ(child.wait(kStartTimeout), 2);
    // One line of our own (the desktop libraries that SDL tries may add their own complaints).
    std::vector<std::string> ours;
    std::istringstream err(testsupport::readFile(dir + "/err.txt"));
    for (std::string line; std::getline(err, line);)
      if (line.rfind("trolldyp: ", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u);
    if (c.prefix) {
      EXPECT_EQ(ours[0].rfind(c.message, 0), 0u) << ours[0];
    } else {
      EXPECT_EQ(ours[0], c.message);
    }
    if (std::string(c.display) == "auto") {
      EXPECT_NE(ours[0].find("--display none"), std::string::npos) << ours[0];
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
