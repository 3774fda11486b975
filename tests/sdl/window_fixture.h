// The fixture of the window tests: the built trolldyp on a private X server, real key presses
// through xdotool, the window's pixels and title read back from the server, and a finder of text
// drawn in the screen font.
//
// The window renders with SDL's software renderer here: the X server has no graphics card, and
// Mesa's software OpenGL would only make the runs slower (and unloads itself in a way that the
// leak checker cannot attribute). The pixels are the same.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/common/key_script.h"
#include "frontend/png/png_file.h"
#include "frontend/render/font.h"
#include "platform/cp865.h"
#include "sdl/x11_session.h"
#include "support/child_process.h"
#include "support/key_log.h"
#include "support/test_binary.h"

namespace sdltest {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 20s;  // a sanitizer build starts slowly
constexpr auto kReactTimeout = 10s;

// Where a line of text shows in an image: its top left pixel.
struct TextAt {
  int x = -1, y = -1;
  bool found() const { return x >= 0; }
};

// Finds `cp865Text` drawn in the 8 × 14 screen font at one pixel a font pixel, in one foreground
// and one background colour, anywhere in the image.
inline TextAt findText(const Image& image, const render::Font& font, const char* cp865Text) {
  const int length = static_cast<int>(std::strlen(cp865Text));
  const auto matches = [&](int x0, int y0) {
    std::uint32_t colours[2] = {0, 0};
    bool seen[2] = {false, false};
    for (int i = 0; i < length; ++i) {
      const std::uint8_t* glyph = font.glyph(static_cast<std::uint8_t>(cp865Text[i]));
      for (int line = 0; line < font.height; ++line)
        for (int bit = 0; bit < 8; ++bit) {
          const int on = (glyph[line] & (0x80 >> bit)) ? 1 : 0;
          const std::uint32_t pixel = image.pixel(x0 + i * 8 + bit, y0 + line);
          if (!seen[on]) {
            // Text and background differ: a plain area fails at its first lit pixel.
            if (seen[1 - on] && colours[1 - on] == pixel) return false;
            colours[on] = pixel;
            seen[on] = true;
          } else if (colours[on] != pixel) {
            return false;
          }
        }
    }
    return seen[0] && seen[1] && colours[0] != colours[1];
  };
  for (int y = 0; y + font.height <= image.height; ++y)
    for (int x = 0; x + 8 * length <= image.width; ++x)
      if (matches(x, y)) return {x, y};
  return {};
}

inline const render::Font& screenFont(int height = 14) {
  static const render::Fonts fonts = [] {
    std::string error;
    auto loaded = render::loadFonts(error);
    EXPECT_TRUE(loaded) << error;
    return loaded.value_or(render::Fonts{});
  }();
  return fonts.forCellHeight(height);
}

// The close question's text and answers.
inline const char* const kQuestion = "Avslutte TROLLDYP? Et bilde som ikke er lagret, går tapt."_cp;
inline const char* const kYes = "[ Ja ]"_cp;
inline const char* const kNo = "[ Nei ]"_cp;

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.start(why)) GTEST_SKIP() << "no X server for the window tests: " << why;
    char pattern[] = "/tmp/trolldyp-sdl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    child_.kill();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Starts trolldyp with a window at scale 1 (unless `args` names one; raw pixels unless told)
  // plus `args`, and waits for
  // its window. With `onTerminal` its standard output is a pseudo-terminal (terminalOutput());
  // `environment` adds variables.
  WindowInfo launch(std::vector<std::string> args, const std::string& aspect = "square",
                    bool onTerminal = false,
                    const std::map<std::string, std::string>& environment = {}) {
    std::vector<std::string> argv{testsupport::trolldypBinary(), "--display", "sdl", "--aspect",
                                  aspect};
    if (std::find(args.begin(), args.end(), "--scale") == args.end())
      argv.insert(argv.end(), {"--scale", "1"});
    std::map<std::string, std::string> env;
    argv.insert(argv.end(), args.begin(), args.end());
    env.emplace("DISPLAY", server_.display());
    env.emplace("TROLLDYP_LOG", "keys");
    env.emplace("TROLLDYP_KEYLOG", "");
    scriptKeystrokes_ = scriptKeystrokes(args);
    env.emplace("SDL_RENDER_DRIVER", "software");
    env.emplace("SDL_FRAMEBUFFER_ACCELERATION", "0");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("LSAN_OPTIONS", "suppressions=" TROLLDYP_SOURCE_DIR "/tests/sdl/lsan-sdl.supp");
    for (const auto& [name, value] : environment) env[name] = value;
    EXPECT_TRUE(child_.start(
        {.argv = argv,
         .directory = dir_,
         .environment = env,
         .out = onTerminal ? "" : path("out.txt"),
         .err = path("err.txt"),
         .terminal = onTerminal ? std::optional(winsize{25, 80, 0, 0}) : std::nullopt}));
    const auto window = server_.waitForWindow("TROLLDYP", kStartTimeout);
    EXPECT_TRUE(window) << "no window; standard error: " << testsupport::readFile(path("err.txt"));
    if (window) server_.xdotool({"windowfocus", "--sync", std::to_string(window->id)});
    return window.value_or(WindowInfo{});
  }

  // What the run wrote to its terminal (launch with `onTerminal`), read once it has ended.
  std::string terminalOutput() {
    std::string seen;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(child_.terminal(), chunk, sizeof chunk);
      if (n <= 0) break;  // EIO once the child has closed the terminal
      seen.append(chunk, static_cast<std::size_t>(n));
    }
    return seen;
  }

  // Waits until the window shows exactly the image; the number of differing pixels seen last.
  long differenceAfterWaiting(const WindowInfo& window, const render::Frame& expected) {
    long differing = -1;
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (std::chrono::steady_clock::now() < end) {
      const auto image = server_.capture(window.id);
      if (image && image->width == expected.width && image->height == expected.height) {
        differing = 0;
        for (std::size_t i = 0; i < image->rgb.size(); i += 3)
          if (image->rgb[i] != expected.rgb[i] || image->rgb[i + 1] != expected.rgb[i + 1] ||
              image->rgb[i + 2] != expected.rgb[i + 2])
            ++differing;
        if (differing == 0) return 0;
      }
      std::this_thread::sleep_for(50ms);
    }
    return differing;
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

  // The keystroke words the window put into the keyboard buffer, as the key log says: those
  // stored after the key script's, which come first.
  std::vector<std::string> loggedKeys() {
    return testsupport::loggedKeystrokes(testsupport::readFile(path("err.txt")), scriptKeystrokes_);
  }

  // The keystrokes that the script among `args` (--keys) types.
  static std::size_t scriptKeystrokes(const std::vector<std::string>& args) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] != "--keys") continue;
      std::string error;
      const auto tokens = frontend::parseKeyScript(args[i + 1], error);
      EXPECT_TRUE(tokens) << error;
      if (tokens)
        for (const frontend::ScriptToken& t : *tokens)
          if (t.kind == frontend::TokenKind::Keystroke) ++count;
    }
    return count;
  }

  std::vector<std::string> loggedKeysAfterWaiting(
      std::size_t count, std::chrono::milliseconds timeout = kReactTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> keys = loggedKeys();
    while (keys.size() < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(20ms);
      keys = loggedKeys();
    }
    return keys;
  }

  // Where the close question's parts show in the window, once it shows.
  struct QuestionAt {
    TextAt question, yes, no;
  };
  std::optional<QuestionAt> questionAfterWaiting(const WindowInfo& window) {
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (std::chrono::steady_clock::now() < end) {
      if (const auto image = server_.capture(window.id)) {
        const TextAt question = findText(*image, screenFont(), kQuestion);
        if (question.found())
          return QuestionAt{question, findText(*image, screenFont(), kYes),
                            findText(*image, screenFont(), kNo)};
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  // Clicks the window at a point of it.
  void click(const WindowInfo& window, int x, int y) {
    server_.xdotool(
        {"mousemove", "--window", std::to_string(window.id), std::to_string(x), std::to_string(y)});
    server_.xdotool({"click", "1"});
  }

  // Ends a run that has nothing to lose through the window's close button; the exit code.
  std::optional<int> closeAtOnce(const WindowInfo& main) {
    if (child_.running()) server_.requestClose(main.id);
    const auto code = child_.wait(kReactTimeout);
    if (code != 0) ADD_FAILURE() << "standard error: " << testsupport::readFile(path("err.txt"));
    return code;
  }

  // Ends a run whose picture holds unsaved rows: the close button, then J in the question.
  std::optional<int> closeAndConfirm(const WindowInfo& main) {
    server_.requestClose(main.id);
    EXPECT_TRUE(questionAfterWaiting(main)) << "no close question";
    server_.xdotool({"key", "--window", std::to_string(main.id), "j"});
    return child_.wait(kReactTimeout);
  }

  // Reads a PNG file that the run writes, once it is complete.
  render::Frame readPicture(const std::string& name) {
    std::string error;
    std::optional<render::Frame> frame;
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (!(frame = png::readPng(path(name), error)) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(frame) << error;
    return frame.value_or(render::Frame{});
  }

  // Whether a file the run writes has appeared.
  bool fileAfterWaiting(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (!std::filesystem::exists(path(name)) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return std::filesystem::exists(path(name));
  }

  // The attribute rows of a dump the program writes, once it exists.
  std::vector<std::string> blinkingCellsAfterWaiting(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(path(name));
      const auto dump = nlohmann::json::parse(in, nullptr, false);
      if (!dump.is_discarded() && dump.contains("attributes"))
        return dump["attributes"].get<std::vector<std::string>>();
      std::this_thread::sleep_for(20ms);
    }
    return {};
  }

  XServer server_;
  testsupport::ChildProcess child_;
  std::string dir_;
  std::size_t scriptKeystrokes_ = 0;  // keystrokes of the running key script, first in the log
};

}  // namespace sdltest
