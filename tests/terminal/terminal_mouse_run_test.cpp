// The mouse in a real terminal run: mouse reporting is switched on, SGR reports sent into the pty
// make gestures in the zoom window, and the keystrokes the log names give a headless run the same
// screen.
#include <gtest/gtest.h>

#include "support/key_log.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalMouseRun : public TerminalTest {};

TEST_F(TerminalMouseRun, GesturesAreKeysThatAHeadlessRunRepeats) {
  const std::string firstRowOnly = "{Esc}V{poll 1}{Esc}";
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, firstRowOnly + "{dump zoom.json}", "zoom.json",
                  {{"TROLLDYP_LOG", "keys"}});
  EXPECT_NE(terminal.output().find("\x1b[?1006h"), std::string::npos) << "mouse reporting is on";
  // A click, a notch of the wheel towards the user, a double click on another cell; "N" to the
  // question before the unsaved picture is replaced.
  terminal.type("\x1b[<0;60;5M\x1b[<0;60;5m");
  terminal.pump(200);
  terminal.type("\x1b[<65;60;5M");
  terminal.pump(200);
  terminal.type("\x1b[<0;20;20M\x1b[<0;20;20m\x1b[<0;20;20M\x1b[<0;20;20m");
  terminal.pump(300);
  terminal.type("N");
  ASSERT_TRUE(terminal.pumpUntil(
      [&] { return terminal.rowText(18).find("Maks iterasjoner") != std::string::npos; }));

  // The log's keystrokes after the script's three.
  const std::string log = readFile(path("stderr.txt"));
  std::string replayed = firstRowOnly;
  for (const std::string& key : testsupport::loggedKeystrokes(log, 3))
    replayed += "{key " + key + "}";
  const std::vector<std::string> gestures = testsupport::loggedGestures(log);
  // The double click's first press came with its second one: the second replaced it before any
  // of its keys was handed over.
  ASSERT_EQ(gestures.size(), 3u) << readFile(path("stderr.txt"));
  EXPECT_EQ(gestures[0].rfind("click ", 0), 0u) << gestures[0];
  EXPECT_EQ(gestures[1].rfind("wheel -1: 0D2Bh 0D2Bh 0D2Bh 0D2Bh 0D2Bh", 0), 0u) << gestures[1];
  EXPECT_EQ(gestures[2].rfind("double click", 0), 0u) << gestures[2];
  EXPECT_NE(gestures[2].find("1C0Dh"), std::string::npos) << gestures[2];

  PtyTerminal headless(25, 80);
  ASSERT_TRUE(
      headless.start({"--display", "none", "--keys", replayed + "{dump pc.json}A"}, folder_));
  EXPECT_EQ(headless.wait(), 0);
  const auto pcDump = readJson("pc.json");
  EXPECT_EQ(pcDump["text"][19].get<std::string>().find("X1 : -2.11"), std::string::npos)
      << "the window was zoomed";
  expectScreenEquals(terminal, pcDump);
}

}  // namespace
}  // namespace termtest
