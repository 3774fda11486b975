// Every way out gives the terminal back as it was: the emulator leaves the alternate screen with
// the cursor shown, the keypad and title restored, the pty's settings (echo, line editing,
// signals) those from before. Standard output is the terminal, so the final text screen's lines
// follow only after a start-up failure, whose message would otherwise be lost.
#include <gtest/gtest.h>

#include <csignal>

#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalExit : public TerminalTest {};

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The part of the output after the alternate screen was left last.
std::string afterLeaving(const std::string& output) {
  const std::size_t at = output.rfind("\x1b[?1049l");
  return at == std::string::npos ? std::string() : output.substr(at + 8);
}

void expectGivenBack(const PtyTerminal& terminal) {
  EXPECT_FALSE(terminal.altScreen());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(sameSettings(terminal.settings(), terminal.initialSettings()));
  const std::string& out = terminal.output();
  // Application keypad off after it was on, the title popped after the last title was set, the
  // terminal's own cursor shape, colours reset.
  EXPECT_NE(out.find("\x1b="), std::string::npos);
  EXPECT_GT(out.rfind("\x1b>"), out.rfind("\x1b="));
  EXPECT_GT(out.rfind("\x1b[23;0t"), out.rfind("\x1b]2;"));
  const std::size_t lastShape = out.rfind(" q");
  ASSERT_NE(lastShape, std::string::npos);
  EXPECT_EQ(out.substr(lastShape - 3, 5), "\x1b[0 q");
  EXPECT_EQ(terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  if (out.find("\x1b[38;2;") != std::string::npos) {
    EXPECT_GT(out.rfind("\x1b[0m"), out.rfind("\x1b[38;2;"));
  }
}

TEST_F(TerminalExit, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int signal;  // sent once the screen is still; 0: none
    int exitCode;
    const char* finalText;  // the lines written after leaving the alternate screen hold it; for
                            // nullptr they hold no line of the screen
  };
  const Case cases[] = {
      {"quit", {"--keys", "{Esc}A"}, 0, 0, nullptr},
      {"start-up failure", {"--memory", "100"}, 0, 255, "For lite minne tilgjengelig"},
      {"SIGINT", {}, SIGINT, 128 + SIGINT, nullptr},
      {"SIGTERM", {}, SIGTERM, 128 + SIGTERM, nullptr},
      {"SIGHUP", {}, SIGHUP, 128 + SIGHUP, nullptr},
      {"SIGQUIT", {}, SIGQUIT, 128 + SIGQUIT, nullptr},
      // A fault: the handler restores the terminal, then the signal ends the process.
      {"SIGSEGV", {}, SIGSEGV, 128 + SIGSEGV, nullptr},
      // What an uncaught exception comes to (std::terminate, then abort).
      {"SIGABRT", {}, SIGABRT, 128 + SIGABRT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyTerminal terminal(25, 80);
    std::vector<std::string> args = {"--display", "terminal"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(terminal.start(args, folder_));
    if (c.signal != 0) {
      ASSERT_TRUE(terminal.pumpUntil(
          [&] { return terminal.rowText(0).find("TROLLDYP") != std::string::npos; }));
      EXPECT_TRUE(terminal.altScreen());
      terminal.signal(c.signal);
    }
    EXPECT_EQ(terminal.wait(), c.exitCode) << readFile(path("stderr.txt"));
    expectGivenBack(terminal);
    const std::string after = afterLeaving(terminal.output());
    if (c.finalText) {
      EXPECT_NE(after.find(c.finalText), std::string::npos) << after;
    } else {
      EXPECT_EQ(after.find("TROLLDYP"), std::string::npos) << after;
    }
  }
}

// Stopped from outside (SIGTSTP), the program gives the terminal back until it continues; then it
// takes it again and draws everything.
TEST_F(TerminalExit, StoppedFromOutsideTheTerminalIsGivenBackUntilItContinues) {
  PtyTerminal terminal(25, 80);
  ASSERT_TRUE(
      terminal.startAsJob({"--display", "terminal", "--keys", "{Esc}{dump d.json}"}, folder_));
  ASSERT_TRUE(terminal.pumpUntil([&] { return exists("d.json"); }));
  terminal.signal(SIGTSTP);
  EXPECT_TRUE(terminal.pumpUntil([&] { return !terminal.altScreen(); }, 5000));
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(sameSettings(terminal.settings(), terminal.initialSettings()));
  terminal.signal(SIGCONT);
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.altScreen(); }, 5000));
  EXPECT_TRUE(terminal.pumpUntil(
      [&] { return terminal.rowText(0).find("TROLLDYP") != std::string::npos; }));
  expectScreenEquals(terminal, readJson("d.json"));
  EXPECT_FALSE(sameSettings(terminal.settings(), terminal.initialSettings()));
  terminal.type("A");
  EXPECT_EQ(terminal.wait(), 0);
  expectGivenBack(terminal);
}

// The terminal goes away (its window closed): the run ends as after SIGHUP.
TEST_F(TerminalExit, ALostTerminalEndsTheRunAsAHangUp) {
  PtyTerminal terminal(25, 80);
  ASSERT_TRUE(terminal.start({"--display", "terminal"}, folder_));
  ASSERT_TRUE(terminal.pumpUntil(
      [&] { return terminal.rowText(0).find("TROLLDYP") != std::string::npos; }));
  terminal.closeMaster();
  EXPECT_EQ(terminal.wait(), 128 + SIGHUP);
}

TEST_F(TerminalExit, WithoutAUsableTerminalTheTerminalDisplayRefuses) {
  struct Case {
    const char* term;
    const char* says;
  };
  for (const Case c : {Case{"", "TERM is not set"}, Case{"dumb", "TERM is dumb"}}) {
    SCOPED_TRACE(c.term);
    PtyTerminal terminal(25, 80);
    ASSERT_TRUE(terminal.start({"--display", "terminal"}, folder_, {{"TERM", c.term}}));
    EXPECT_EQ(terminal.wait(), 2);
    const std::string err = readFile(path("stderr.txt"));
    EXPECT_EQ(err.rfind("trolldyp: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(terminal.output().find("\x1b[?1049h"), std::string::npos);
  }
}

// Without a display, --display auto (the default) opens the terminal the program runs in.
TEST_F(TerminalExit, AutoFallsBackToTheTerminal) {
  PtyTerminal terminal(25, 80);
  ASSERT_TRUE(terminal.start({"--keys", "{Esc}{dump d.json}"}, folder_,
                             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}));
  ASSERT_TRUE(terminal.pumpUntil([&] { return exists("d.json"); }));
  EXPECT_TRUE(terminal.altScreen());
  expectScreenEquals(terminal, readJson("d.json"));
  terminal.type("A");
  EXPECT_EQ(terminal.wait(), 0);
  expectGivenBack(terminal);
}

}  // namespace
}  // namespace termtest
