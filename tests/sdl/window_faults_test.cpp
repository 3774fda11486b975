// Faults in the window: F12 on a full disk, and SIGTERM or SIGHUP while a picture is computed.
#include <signal.h>

#include "sdl/window_fixture.h"

namespace {

using namespace std::chrono_literals;
using sdltest::WindowInfo;

class WindowFaults : public sdltest::SdlWindow {
 protected:
  // As launch(), with the run's file size limit lowered to `bytes` (a full disk, through prlimit)
  // and SIGXFSZ ignored, so that writes beyond it fail short.
  WindowInfo launchLimited(int bytes, const std::vector<std::string>& args) {
    std::vector<std::string> argv{
        "/bin/sh",
        "-c",
        "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(bytes) + " \"$0\" \"$@\"",
        testsupport::trolldypBinary(),
        "--display",
        "sdl",
        "--scale",
        "1",
        "--aspect",
        "square"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::map<std::string, std::string> env{
        {"DISPLAY", server_.display()},
        {"SDL_RENDER_DRIVER", "software"},
        {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LSAN_OPTIONS", "suppressions=" TROLLDYP_SOURCE_DIR "/tests/sdl/lsan-sdl.supp"},
    };
    EXPECT_TRUE(child_.start({.argv = argv,
                              .directory = dir_,
                              .environment = env,
                              .out = path("out.txt"),
                              .err = path("err.txt")}));
    const auto window = server_.waitForWindow("TROLLDYP", sdltest::kStartTimeout);
    EXPECT_TRUE(window) << "no window; standard error: " << testsupport::readFile(path("err.txt"));
    if (window) server_.xdotool({"windowfocus", "--sync", std::to_string(window->id)});
    return window.value_or(WindowInfo{});
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  // The lines of standard error that are not the key log.
  std::string errorLines() {
    return testsupport::withoutKeyLog(testsupport::readFile(path("err.txt")));
  }
};

// F12 on a full disk: one line on standard error, no screenshot and no temporary file, and the
// run goes on (the close button still ends it).
TEST_F(WindowFaults, F12OnAFullDiskWritesNothingAndTheRunGoesOn) {
  // The menu's dump (some 10 KB) fits, the picture's screenshot (some 30 KB) does not.
  const WindowInfo window = launchLimited(16384, {"--keys", "{Esc}{dump menu.json}V"});
  ASSERT_TRUE(fileAfterWaiting("menu.json"));
  std::this_thread::sleep_for(500ms);  // the picture is computed
  server_.xdotool({"key", "F12"});
  const std::string expected =
      "trolldyp: the screenshot was not written: cannot write TROLLDYP-000.PNG: File too large\n";
  const auto end = std::chrono::steady_clock::now() + sdltest::kReactTimeout;
  while (errorLines() != expected && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(errorLines(), expected);
  EXPECT_EQ(names(), (std::vector<std::string>{"err.txt", "menu.json", "out.txt"}));
  EXPECT_TRUE(child_.running());
  server_.xdotool({"key", "Escape"});
  EXPECT_EQ(closeAndConfirm(window), 0);
}

// SIGTERM or SIGHUP while the window computes a picture ends the run at once by that signal, with
// nothing on standard error and nothing left in the folder.
TEST_F(WindowFaults, SigtermAndSighupWhileComputingEndTheRun) {
  // The seahorse valley at the largest limit: seconds of one core (a version-0 file of no rows).
  std::vector<std::uint8_t> header(66, 0);
  std::memcpy(header.data(), "Datafil, TROLLDYP\r\n\x1a", 21);
  const double window[4] = {-0.7436450, -0.7436440, 0.1318250, 0.1318260};
  std::memcpy(header.data() + 30, window, sizeof window);
  header[62] = 0xFF;
  header[63] = 0x7F;  // 32767
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    {
      std::ofstream out(path("SLOW.TDP"), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(header.data()), 66);
    }
    std::filesystem::remove(path("computing.json"));
    launch({"--threads", "1", "--keys", "{Esc}H{Enter}{dump computing.json}V"});
    ASSERT_TRUE(fileAfterWaiting("computing.json"));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(child_.running()) << "the picture was computed too soon";
    ASSERT_EQ(::kill(child_.pid(), signal), 0);
    const auto end = std::chrono::steady_clock::now() + sdltest::kReactTimeout;
    while (child_.running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(child_.running());
    EXPECT_EQ(errorLines(), "");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"SLOW.TDP", "computing.json", "err.txt", "out.txt"}));
    child_.kill();
  }
}

}  // namespace
