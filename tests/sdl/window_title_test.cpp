// What the window's title tells beyond the screen: the end of a run that failed, and where the
// printer's output went.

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

// One start-up that ends with code 255, and which of the two ways closes its window afterwards.
struct Failure {
  const char* name;
  std::vector<std::string> options;
  const char* message;  // on the final screen
  int fontHeight;       // of its text mode
  bool byKey;           // ended by a key, else by a close request
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class SdlWindowFailure : public SdlWindow, public ::testing::WithParamInterface<Failure> {};

TEST_P(SdlWindowFailure, KeepsTheFinalScreenUntilAKeyOrAClose) {
  const Failure& failure = GetParam();
  const WindowInfo window = launch(failure.options);
  const std::string title = "TROLLDYP er avsluttet (kode 255) – trykk en tast for å lukke";
  ASSERT_EQ(titleAfterWaiting(window, title), title);
  // The title appears before the program might still leave by itself, so the check waits a moment
  // first.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(child_.running());
  const auto image = server_.capture(window.id);
  ASSERT_TRUE(image);
  EXPECT_TRUE(findText(*image, screenFont(failure.fontHeight), failure.message).found())
      << "the start-up's message in the window";
  if (failure.byKey) {
    // A modifier goes first because its press must not count as "a key"; only the space after it
    // may end the run.
    server_.xdotool({"key", "--window", std::to_string(window.id), "shift"});
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(child_.running()) << "Shift alone is no key";
    server_.xdotool({"key", "--window", std::to_string(window.id), "space"});
  } else {
    server_.requestClose(window.id);
  }
  // The exit code equals the one announced in the title, whichever way the window was closed.
  EXPECT_EQ(child_.wait(kReactTimeout), 255);
  EXPECT_NE(testsupport::readFile(path("out.txt")).find("Feil: "), std::string::npos);
}

// One case leaves by key and the other by close request, so both branches of the test run.
INSTANTIATE_TEST_SUITE_P(
    Table, SdlWindowFailure,
    ::testing::Values(Failure{"NoEga", {"--adapter", "cga"}, "Feil: Trenger EGA kort"_cp, 8, true},
                      Failure{"TooLittleMemory",
                              {"--memory", "100"},
                              "Feil: For lite minne tilgjengelig"_cp,
                              14,
                              false}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// After D in the zoom window the title tells where the printer's bytes went, or that they could
// not be written.
TEST_F(SdlWindow, ThePrinterDumpsOutcomeShowsInTheTitle) {
  // The dump comes last in the script, so its file shows that the keys before it were consumed and
  // the zoom window is up.
  const WindowInfo window = launch({"--keys", "{Esc}V{dump zoom.json}"});
  ASSERT_TRUE(fileAfterWaiting("zoom.json"));
  server_.xdotool({"key", "--window", std::to_string(window.id), "d"});
  std::string title;
  const auto end = std::chrono::steady_clock::now() + kReactTimeout;
  // The full title depends on a byte count not known yet, so this waits for one word of it. On a
  // timeout the last title seen stays for the comparison below.
  while (title.find("utskrift") == std::string::npos && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    if (const auto info = server_.window(window.id)) title = info->title;
  }
  const auto size = std::filesystem::file_size(path("LPT1.PRN"));
  ASSERT_GT(size, 1000u);
  std::string grouped = std::to_string(size);
  // Spaces go in from the right, so earlier insertions don't shift later ones: 1234567 has 7
  // digits, giving positions 4 and 1 and "1 234 567".
  for (int at = int(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(std::size_t(at), " ");
  EXPECT_EQ(title, "TROLLDYP - utskrift lagt til LPT1.PRN (" + grouped + " byte)");
  EXPECT_EQ(closeAndConfirm(window), 0);
}

// The path names a directory that this test never creates. The failure shows in the title only:
// the run still ends with code 0.
TEST_F(SdlWindow, APrinterFileThatCannotBeWrittenShowsInTheTitle) {
  const WindowInfo window =
      launch({"--printer", "nowhere/LPT1.PRN", "--keys", "{Esc}V{dump zoom.json}"});
  ASSERT_TRUE(fileAfterWaiting("zoom.json"));
  server_.xdotool({"key", "--window", std::to_string(window.id), "d"});
  const std::string failed = "TROLLDYP - utskriften kunne ikke skrives til nowhere/LPT1.PRN";
  EXPECT_EQ(titleAfterWaiting(window, failed), failed);
  EXPECT_EQ(closeAndConfirm(window), 0) << testsupport::readFile(path("err.txt"));
}

}  // namespace
