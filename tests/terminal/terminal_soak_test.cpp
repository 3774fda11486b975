// Bad input in the terminal, tried for a bounded time from a seed (tests/support/soak.h): keys of
// every kind, cut and unknown escape sequences, bytes that are no UTF-8, mouse reports and resizes,
// also while a picture is computed; and the terminal closed while a picture is saved. Nothing
// may be lost (every picture file whole, no temporary file left), the program never hangs (it
// still quits when asked at the end), and the terminal is given back each time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/soak.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

using Clock = std::chrono::steady_clock;

class TerminalSoak : public TerminalTest {};

// What a terminal sends for the keys a user presses, and worse.
const std::vector<std::string>& keyBytes() {
  static const std::vector<std::string> keys = {
      // The menu's letters and the answers, many times over, so that the run goes everywhere.
      "V", "V", "V", "L", "H", "H", "R", "N", "A", "j", "n", "J", "N", "d", "D", "h", "b", "+", "-",
      "1", "9", "0", ".", ",", "e", "-", "x", "æ", "ø", "å", "Æ", "Ø", "Å", " ",
      // Enter, Esc, Tab, Backspace and the control keys.
      "\r", "\r", "\x1b", "\x1b", "\x1b", "\t", "\x7f", "\x08", "\x19", "\x03", "\x1a", "\x0c",
      // Arrows, editing keys, function keys (F12: Scroll Lock), with modifiers.
      "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H",
      "\x1b[F", "\x1b[5~", "\x1b[6~", "\x1b[2~", "\x1b[3~", "\x1bOP", "\x1bOQ", "\x1b[21~",
      "\x1b[24~", "\x1b[1;5A", "\x1b[1;5C", "\x1b[1;5D", "\x1b[1;5B", "\x1b[1;2P", "\x1bv",
      // Mouse reports: presses, drags, releases, the wheel, a double click.
      "\x1b[<0;30;12M\x1b[<0;30;12m", "\x1b[<32;35;14M", "\x1b[<64;30;12M", "\x1b[<65;30;12M",
      "\x1b[<2;10;10M\x1b[<2;10;10m", "\x1b[<0;3;3M\x1b[<0;3;3m\x1b[<0;3;3M\x1b[<0;3;3m",
      // Whole commands, so that saves, loads and new values happen often: names good and bad,
      // the file list, a new iteration limit.
      "LSOAK\r", "LA\r", "LBILDE1\r", "LØRRET\r", "Lx/y\r", "L\x19Z\r", "H\r", "H\x1b[B\r",
      "H\x1b[C\x1b[C\r",
      "N\x19"
      "40\r",
      "N\x19"
      "2000\r\r",
      // Broken input: cut and unknown sequences, bytes that are no UTF-8, a stray high byte.
      "\x1b[", "\x1b[99;99;99~", "\x1bO", "\x1b[<0;", "\xc3", "\xff\xfe", "\x80", "\x1b\x1b\x1b",
      "\x1b[200~paste\x1b[201~", "\x1b]0;title\x07"};
  return keys;
}

// The emulator's screen, for a failure's message.
std::string screenText(const PtyTerminal& terminal) {
  std::string text;
  for (int row = 0; row < terminal.rows(); ++row) text += terminal.rowText(row) + "\n";
  return text;
}

// Asks the program to end from any state: out of every box, form and question, then quit without
// saving. Its exit code, or -1 when it did not end.
int quitFromAnywhere(PtyTerminal& terminal) {
  for (int attempt = 0; attempt < 20 && terminal.stillRunning(); ++attempt) {
    for (const char* key : {"\x1b", "\x1b", "\x1b", "n", "\x1b", "\x1b", "A", "n"}) {
      terminal.type(key);
      terminal.pump(120);  // a lone Esc counts after 50 ms
      if (!terminal.stillRunning()) break;
    }
  }
  return terminal.wait(30000);
}

TEST_F(TerminalSoak, RandomInputAndResizesLoseNothingAndNeverHang) {
  const testsupport::SoakSettings soak = testsupport::soakSettings();
  SCOPED_TRACE("TROLLDYP_SOAK_SEED=" + std::to_string(soak.seed));
  std::mt19937 random(soak.seed);
  const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  const Clock::time_point end = Clock::now() + soak.duration;
  int runs = 0;
  while (Clock::now() < end || runs == 0) {
    ++runs;
    PtyTerminal terminal(25, 80);
    ASSERT_TRUE(terminal.start({"--display", "terminal", "--threads", "2"}, folder_));
    // Until the program has the terminal, Ctrl-C and Ctrl-Z are the terminal's signals.
    ASSERT_TRUE(terminal.pumpUntil([&] { return terminal.altScreen(); }, 20000, 0));
    while (terminal.stillRunning() && Clock::now() < end) {
      const int action = pick(100);
      if (action < 88) {
        terminal.type(keyBytes()[std::size_t(pick(int(keyBytes().size())))]);
      } else if (action < 96) {
        // Mostly back to a usable size, sometimes far too small or large.
        if (pick(2) == 0) terminal.resize(25, 80);
        else terminal.resize(2 + pick(50), 2 + pick(140));
      } else {
        terminal.pump(300);  // let a computation or a save run on
      }
      terminal.pump(pick(25));
    }
    if (terminal.stillRunning()) {
      terminal.resize(25, 80);
      terminal.pump(200);
      const std::string before = screenText(terminal);
      EXPECT_EQ(quitFromAnywhere(terminal), 0)
          << "the program did not quit from this screen:\n"
          << before << "standard error: " << readFile(path("stderr.txt"));
    } else {
      // It quit by the random keys themselves (A, then an answer).
      EXPECT_EQ(terminal.wait(), 0) << screenText(terminal) << readFile(path("stderr.txt"));
    }
    EXPECT_FALSE(terminal.altScreen());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(testsupport::folderProblems(folder_), std::vector<std::string>{});
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("runs", runs);
}

// A picture that takes a few seconds (a window inside the set at 9999 iterations, without cycle
// detection, on one thread) computed
// while the terminal is resized, to sizes far too small too: its pixels are those of a run without
// a screen.
TEST_F(TerminalSoak, ResizesDuringAComputationChangeNothingInThePicture) {
  const std::string keys =
      "{Esc}N{Ctrl-Y}9999{Ctrl-Y}-0.6{Down}{Ctrl-Y}-0.1{Down}{Ctrl-Y}-0.2{Down}"
      "{Ctrl-Y}0.2{PgDn}V{dump done.json}";
  {
    PtyTerminal reference(25, 80);
    ASSERT_TRUE(reference.start({"--display", "none", "--keys", keys}, folder_,
                                {{"TROLLDYP_CYCLES", "0"}}));
    EXPECT_EQ(reference.wait(60000), 3);  // the script is used up in the zoom window
  }
  std::filesystem::rename(path("done.json"), path("ref.json"));
  std::mt19937 random(testsupport::soakSettings().seed);
  PtyTerminal terminal(25, 80);
  ASSERT_TRUE(terminal.start({"--display", "terminal", "--keys", keys}, folder_,
                             {{"TROLLDYP_CYCLES", "0"}}));
  int resizes = 0;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(120);
  while (!exists("done.json") && Clock::now() < end) {
    terminal.resize(2 + int(random() % 60), 2 + int(random() % 160));
    ++resizes;
    terminal.pump(int(random() % 40));
  }
  ASSERT_TRUE(exists("done.json"));
  terminal.resize(25, 80);
  terminal.pump(200);
  EXPECT_TRUE(readJson("done.json")["pixels"] == readJson("ref.json")["pixels"])
      << "after " << resizes << " resizes";
  EXPECT_EQ(quitFromAnywhere(terminal), 0);
}

// Two picture files of the same picture: the same bytes but for the computing time (timeUsed,
// the header's bytes 26 to 29), which differs from run to run.
bool samePicture(std::string a, std::string b) {
  if (a.size() != b.size() || a.size() < 30) return false;
  a.replace(26, 4, 4, '\0');
  b.replace(26, 4, 4, '\0');
  return a == b;
}

// The terminal closed (SIGHUP) at moments around a save over an earlier picture: the file is the
// earlier one or the new one, whole, and no temporary file is left. The first round measures when
// the save is done; the others close at random moments from half that time to a little after.
TEST_F(TerminalSoak, ClosingTheTerminalAroundASaveLosesNothing) {
  const testsupport::SoakSettings soak = testsupport::soakSettings();
  std::mt19937 random(soak.seed);
  {
    PtyTerminal first(25, 80);
    ASSERT_TRUE(first.start({"--display", "terminal", "--keys", "{Esc}V{Esc}L{Ctrl-Y}SOAK{Enter}A"},
                            folder_));
    ASSERT_EQ(first.wait(30000), 0) << readFile(path("stderr.txt"));
  }
  const std::string earlier = readFile(path("SOAK.TDP"));
  ASSERT_FALSE(earlier.empty());
  // A zoom, its picture computed and saved over the name as the script's last key is typed.
  const std::vector<std::string> args = {"--display", "terminal", "--keys",
                                         "{Esc}V{Enter}NV{Esc}L{Ctrl-Y}SOAK{Enter}J"};
  std::chrono::milliseconds saved{0};
  {
    PtyTerminal measure(25, 80);
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(measure.start(args, folder_));
    ASSERT_TRUE(measure.pumpUntil([&] { return readFile(path("SOAK.TDP")) != earlier; }, 30000, 0));
    saved = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    measure.closeMaster();
    EXPECT_EQ(measure.wait(30000), 128 + SIGHUP);
  }
  const std::string replaced = readFile(path("SOAK.TDP"));
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    std::ofstream(path("SOAK.TDP"), std::ios::binary) << earlier;
    PtyTerminal terminal(25, 80);
    ASSERT_TRUE(terminal.start(args, folder_));
    const auto wait =
        saved / 2 + std::chrono::milliseconds(random() % unsigned(saved.count() * 6 / 10 + 1));
    const Clock::time_point close = Clock::now() + wait;
    while (Clock::now() < close && terminal.stillRunning()) terminal.pump(2);
    terminal.closeMaster();
    EXPECT_EQ(terminal.wait(30000), 128 + SIGHUP);
    EXPECT_EQ(testsupport::folderProblems(folder_), std::vector<std::string>{});
    EXPECT_TRUE(samePicture(readFile(path("SOAK.TDP")), earlier) ||
                samePicture(readFile(path("SOAK.TDP")), replaced));
  }
}

}  // namespace
}  // namespace termtest
