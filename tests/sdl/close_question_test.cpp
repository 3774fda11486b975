// Closing the window: at once when nothing is lost, otherwise after the question drawn inside
// the window, whose every answer is tried at several window shapes.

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

TEST_F(SdlWindow, ClosingWithNothingToLoseClosesAtOnce) {
  const WindowInfo window = launch({"--keys", "{dump ready.json}"});
  ASSERT_EQ(blinkingCellsAfterWaiting("ready.json").size(), 25u);
  server_.requestClose(window.id);
  EXPECT_EQ(child_.wait(kReactTimeout), 0);
  EXPECT_TRUE(loggedKeys().empty());
}

// The text lines of a final screen or a dump, blanks at the ends removed, without the computing
// time (which a window run and a headless run spend differently).
std::vector<std::string> screenLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::string line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty() && line.find("Tid:") == std::string::npos) kept.push_back(line);
  }
  return kept;
}

// With a computed picture that is not saved, a close request asks inside the window. Every way
// of saying no leaves the screen and the program as they were, and no key reaches the program.
TEST_F(SdlWindow, ClosingAnUnsavedPictureAsksInsideTheWindowAndNoGoesOn) {
  ChildProcess reference;
  ASSERT_TRUE(reference.start({.argv = {testsupport::trolldypBinary(), "--display", "none",
                                        "--keys", "{Esc}V{Esc}{dump ref.json}{snap ref.png}"},
                               .directory = dir_,
                               .environment = {{"LSAN_OPTIONS", "suppressions=" TROLLDYP_SOURCE_DIR
                                                                "/tests/sdl/lsan-sdl.supp"}},
                               .out = path("ref-out.txt"),
                               .err = path("ref-err.txt")}));
  EXPECT_EQ(reference.wait(kReactTimeout), 3);
  std::ifstream in(path("ref.json"));
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());

  const WindowInfo window = launch({"--keys", "{Esc}V{snap zoom.png}"});
  const render::Frame zoom = readPicture("zoom.png");
  ASSERT_EQ(differenceAfterWaiting(window, zoom), 0);

  struct No {
    const char* how;
    std::function<void(const QuestionAt&)> answer;
  };
  const std::string id = std::to_string(window.id);
  const std::vector<No> noes = {
      {"N",
       [&](const QuestionAt&) {
         server_.xdotool({"key", "--window", id, "n"});
       }},
      {"Esc",
       [&](const QuestionAt&) {
         server_.xdotool({"key", "--window", id, "Escape"});
       }},
      {"a second close", [&](const QuestionAt&) { server_.requestClose(window.id); }},
      {"a click on Nei", [&](const QuestionAt& at) { click(window, at.no.x + 8, at.no.y + 7); }},
  };
  for (const No& no : noes) {
    SCOPED_TRACE(no.how);
    server_.requestClose(window.id);
    const auto question = questionAfterWaiting(window);
    ASSERT_TRUE(question) << "no close question";
    EXPECT_TRUE(question->yes.found());
    EXPECT_TRUE(question->no.found());
    EXPECT_EQ(question->yes.y, question->no.y);
    EXPECT_LT(question->yes.x, question->no.x);
    // Keys typed while the question shows go nowhere.
    server_.xdotool({"key", "--window", id, "x", "F12", "Up"});
    no.answer(*question);
    EXPECT_EQ(differenceAfterWaiting(window, zoom), 0) << "the screen as it was";
    EXPECT_TRUE(child_.running());
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(loggedKeys().empty()) << testsupport::readFile(path("err.txt"));
  EXPECT_FALSE(std::filesystem::exists(path("TROLLDYP-000.PNG"))) << "F12 went nowhere";

  // The program goes on as if nothing happened: Esc leaves the zoom window, and the question
  // asked over the status screen ends the run when the answer is yes.
  server_.xdotool({"key", "--window", id, "Escape"});
  ASSERT_EQ(loggedKeysAfterWaiting(1), std::vector<std::string>{"011b"});
  ASSERT_EQ(differenceAfterWaiting(window, readPicture("ref.png")), 0);
  EXPECT_EQ(closeAndConfirm(window), 0);
  std::vector<std::string> finalScreen;
  std::istringstream out(testsupport::readFile(path("out.txt")));
  for (std::string line; std::getline(out, line);) finalScreen.push_back(line);
  const auto expectedLines = screenLines(dump["text"].get<std::vector<std::string>>());
  const auto finalLines = screenLines(finalScreen);
  ASSERT_EQ(finalLines.size(), expectedLines.size());
  for (std::size_t i = 0; i < finalLines.size(); ++i)
    EXPECT_EQ(finalLines[i], expectedLines[i]) << i;
}

// Where the question's answer Ja starts in the 640 × 350 frame of the EGA's modes: the question
// is 63 × 7 cells of 8 × 14 pixels in the middle of the frame, the answers on its fifth row.
constexpr int kYesFrameX = 244;
constexpr int kYesFrameY = 182;

struct Yes {
  const char* name;
  const char* aspect;
  int width, height;  // the window resized to this (0: as it opens)
  const char* key;    // xdotool's key name, or nothing for a click on Ja
};

void PrintTo(const Yes& yes, std::ostream* out) { *out << yes.name; }

class SdlWindowCloseYes : public SdlWindow, public ::testing::WithParamInterface<Yes> {};

TEST_P(SdlWindowCloseYes, EndsTheRunWithExitCodeZero) {
  const Yes& yes = GetParam();
  const bool square = std::string(yes.aspect) == "square";
  const WindowInfo window = launch({"--keys", "{Esc}V{dump zoom.json}"}, yes.aspect);
  ASSERT_TRUE(fileAfterWaiting("zoom.json"));
  const std::string id = std::to_string(window.id);
  // (Full screen needs a window manager, which the test's X server lacks; a window the size of
  // the screen draws the same way.)
  if (yes.width > 0) {
    server_.xdotool({"windowmove", "--sync", id, "0", "0"});
    server_.xdotool(
        {"windowsize", "--sync", id, std::to_string(yes.width), std::to_string(yes.height)});
  }
  std::this_thread::sleep_for(300ms);  // the window has taken its new size
  const auto before = server_.capture(window.id);
  ASSERT_TRUE(before);
  server_.requestClose(window.id);

  int x = 0, y = 0;  // a point of Ja in the window
  if (square) {
    const auto question = questionAfterWaiting(window);
    ASSERT_TRUE(question) << "no close question";
    ASSERT_TRUE(question->yes.found());
    x = question->yes.x + 20;
    y = question->yes.y + 7;
    if (yes.width == 0) {
      EXPECT_EQ(question->yes.x, kYesFrameX);
      EXPECT_EQ(question->yes.y, kYesFrameY);
    }
  } else {
    // Stretched to 4:3 the glyphs are smoothed: the question shows as a change in the middle,
    // and Ja is where the frame's proportions put it.
    std::optional<Image> now;
    const auto end = std::chrono::steady_clock::now() + kReactTimeout;
    do {
      std::this_thread::sleep_for(50ms);
      now = server_.capture(window.id);
    } while (std::chrono::steady_clock::now() < end && now && now->rgb == before->rgb);
    ASSERT_TRUE(now && now->rgb != before->rgb) << "no close question";
    const int width = now->width, height = now->height;
    int w = width, h = width * 3 / 4;
    if (h > height) {
      h = height;
      w = height * 4 / 3;
    }
    x = (width - w) / 2 + (kYesFrameX + 20) * w / 640;
    y = (height - h) / 2 + (kYesFrameY + 7) * h / 350;
  }
  if (yes.key) server_.xdotool({"key", "--window", id, yes.key});
  else click(window, x, y);
  EXPECT_EQ(child_.wait(kReactTimeout), 0);
  EXPECT_TRUE(loggedKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SdlWindowCloseYes,
    ::testing::Values(Yes{"J", "square", 0, 0, "j"}, Yes{"Enter", "square", 0, 0, "Return"},
                      Yes{"ClickOnJa", "square", 0, 0, nullptr},
                      Yes{"ClickOnJaScreenSized", "square", 1024, 768, nullptr},
                      Yes{"ClickOnJaAt4To3", "4:3", 0, 0, nullptr},
                      Yes{"ClickOnJaAt4To3Wide", "4:3", 1000, 700, nullptr},
                      Yes{"ClickOnJaAt4To3ScreenSized", "4:3", 1024, 768, nullptr}),
    [](const ::testing::TestParamInfo<Yes>& info) { return std::string(info.param.name); });

// Closing while the picture's rows are computed asks: rows of a pass under way count as unsaved
// too (the renderer's own tests check that part). The close comes as soon as the window shows the
// first rows at the top of a still black screen, or, where the pass is over too soon to be seen,
// in the zoom window after it.
TEST_F(SdlWindow, ClosingWhileRowsAreComputedAsks) {
  const WindowInfo window =
      launch({"--threads", "1", "--keys", "{Esc}N{Ctrl-Y}9999{PgDn}V{dump zoom.json}"});
  const auto computing = [](const Image& image) {
    bool top = false, bottom = false;
    for (int x = 0; x < image.width; ++x) {
      top = top || image.pixel(x, 0) != 0;
      bottom = bottom || image.pixel(x, image.height - 1) != 0;
    }
    return top && !bottom;
  };
  const auto end = std::chrono::steady_clock::now() + kReactTimeout;
  std::optional<Image> image;
  while (!(image && computing(*image)) && !std::filesystem::exists(path("zoom.json")) &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
    image = server_.capture(window.id);
  }
  server_.requestClose(window.id);
  ASSERT_TRUE(questionAfterWaiting(window)) << "no close question";
  server_.xdotool({"key", "--window", std::to_string(window.id), "j"});
  EXPECT_EQ(child_.wait(kReactTimeout), 0);
}

// A run that ends with a fault keeps its window on the final screen, the title saying so, until
// a key or a close.
}  // namespace
