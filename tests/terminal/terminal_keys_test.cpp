// Keys typed into the terminal reach the PC as the keystrokes of its keyboard: each key of a table
// is sent as the terminal emulator encodes it (or as the bytes another terminal sends), and the
// keyboard log (TROLLDYP_LOG=keys) shows what entered the keyboard buffer.
#include <gtest/gtest.h>

#include "support/key_log.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalKeys : public TerminalTest {};

struct KeyCase {
  const char* what;
  std::function<void(PtyTerminal&)> press;
  std::vector<const char*> keystrokes;  // as the log writes them
};

std::function<void(PtyTerminal&)> key(VTermKey k, VTermModifier m = VTERM_MOD_NONE) {
  return [=](PtyTerminal& t) { t.key(k, m); };
}
std::function<void(PtyTerminal&)> character(char32_t c, VTermModifier m = VTERM_MOD_NONE) {
  return [=](PtyTerminal& t) { t.character(c, m); };
}
std::function<void(PtyTerminal&)> bytes(std::string b) {
  return [=](PtyTerminal& t) { t.type(b); };
}

std::vector<std::string> loggedKeys(const std::string& log) {
  return testsupport::loggedKeystrokes(log);
}

// Every key here leaves the program in its main menu (or a box over it that the next key
// closes): none runs a command.
TEST_F(TerminalKeys, ATableOfKeysArrivesAsThePcsKeystrokes) {
  const std::vector<KeyCase> cases = {
      {"any key closes the about box", character(U' '), {"3920"}},
      {"Up", key(VTERM_KEY_UP), {"4800"}},
      {"Shift+Down is Down", key(VTERM_KEY_DOWN, VTERM_MOD_SHIFT), {"5000"}},
      {"Alt+Left is Left", key(VTERM_KEY_LEFT, VTERM_MOD_ALT), {"4b00"}},
      {"Ctrl+Up, the large up", key(VTERM_KEY_UP, VTERM_MOD_CTRL), {"8d00"}},
      {"Ctrl+Left, the large left", key(VTERM_KEY_LEFT, VTERM_MOD_CTRL), {"8e00"}},
      {"Ctrl+Right, the large right", key(VTERM_KEY_RIGHT, VTERM_MOD_CTRL), {"8f00"}},
      {"Ctrl+Down, the large down", key(VTERM_KEY_DOWN, VTERM_MOD_CTRL), {"9000"}},
      {"Home End",
       [](PtyTerminal& t) {
         t.key(VTERM_KEY_HOME);
         t.key(VTERM_KEY_END);
       },
       {"4700", "4f00"}},
      {"PgUp PgDn Ins Del",
       [](PtyTerminal& t) {
         t.key(VTERM_KEY_PAGEUP);
         t.key(VTERM_KEY_PAGEDOWN);
         t.key(VTERM_KEY_INS);
         t.key(VTERM_KEY_DEL);
       },
       {"4900", "5100", "5200", "5300"}},
      {"Ctrl+Home, Ctrl+PgDn",
       [](PtyTerminal& t) {
         t.key(VTERM_KEY_HOME, VTERM_MOD_CTRL);
         t.key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL);
       },
       {"7700", "7600"}},
      {"F2", key(VTermKey(VTERM_KEY_FUNCTION(2))), {"3c00"}},
      {"Shift+F3", key(VTermKey(VTERM_KEY_FUNCTION(3)), VTERM_MOD_SHIFT), {"5600"}},
      {"Ctrl+F5", key(VTermKey(VTERM_KEY_FUNCTION(5)), VTERM_MOD_CTRL), {"6200"}},
      {"Alt+F9", key(VTermKey(VTERM_KEY_FUNCTION(9)), VTERM_MOD_ALT), {"7000"}},
      {"F1 opens the help box; Esc closes it",
       [](PtyTerminal& t) { t.key(VTermKey(VTERM_KEY_FUNCTION(1))); },
       {"3b00"}},
      {"a lone Esc after the wait", key(VTERM_KEY_ESCAPE), {"011b"}},
      {"the Linux console's F4", bytes("\x1b[[D"), {"3e00"}},
      {"VT220 Home and End", bytes("\x1b[1~\x1b[4~"), {"4700", "4f00"}},
      {"æøå",
       [](PtyTerminal& t) {
         t.character(U'æ');
         t.character(U'ø');
         t.character(U'å');
       },
       {"0091", "009b", "0086"}},
      {"ÆØÅ", bytes("ÆØÅ"), {"0092", "009d", "008f"}},
      {"Alt-X", character(U'x', VTERM_MOD_ALT), {"2d00"}},
      {"Alt-5", character(U'5', VTERM_MOD_ALT), {"7c00"}},
      {"Ctrl-C is the PC's Ctrl-C", bytes("\x03"), {"2e03"}},
      {"Ctrl-Z is the PC's Ctrl-Z", bytes("\x1a"), {"2c1a"}},
      {"unknown sequences are ignored, the next key arrives",
       bytes("\x1b[123;45z\x1b[?7$ye"),
       {"1265"}},
      {"F12 toggles Scroll Lock, no keystroke", key(VTermKey(VTERM_KEY_FUNCTION(12))), {}},
  };
  PtyTerminal terminal(25, 80);
  ASSERT_TRUE(terminal.start({"--display", "terminal"}, folder_, {{"TROLLDYP_LOG", "keys"}}));
  ASSERT_TRUE(terminal.pumpUntil(
      [&] { return terminal.rowText(0).find("TROLLDYP") != std::string::npos; }));
  std::vector<std::string> expected;
  for (const KeyCase& c : cases) {
    c.press(terminal);
    for (const char* k : c.keystrokes) expected.push_back(k);
    // Each key is logged before the next is sent (a lone Esc only after its wait), so that
    // every key stands alone.
    std::vector<std::string> logged;
    terminal.pumpUntil(
        [&] {
          logged = loggedKeys(readFile(path("stderr.txt")));
          return logged.size() >= expected.size();
        },
        5000, 0);
    terminal.pump(20);
    logged = loggedKeys(readFile(path("stderr.txt")));
    EXPECT_EQ(logged, expected) << c.what;
    if (logged != expected) break;
  }
  EXPECT_TRUE(
      terminal.pumpUntil([&] { return terminal.title() == "TROLLDYP [Scroll Lock]"; }, 2000))
      << terminal.title();
  key(VTermKey(VTERM_KEY_FUNCTION(12)))(terminal);
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.title() == "TROLLDYP"; }, 2000))
      << terminal.title();
  EXPECT_TRUE(terminal.running());
}

// The stand-ins act on the zoom window as the PC's keys do: with F12 (Scroll Lock) Right is the
// large right move, and Ctrl+Right is the large right move by itself. The status screen after
// Return shows the window the move made, the same as a headless run of the PC's keys.
TEST_F(TerminalKeys, TheStandInsMakeTheZoomWindowsLargeMoves) {
  const std::string firstRowOnly = "{Esc}V{poll 1}{Esc}";
  struct Case {
    const char* what;
    std::function<void(PtyTerminal&)> press;
    const char* pcKeys;
  };
  const Case cases[] = {
      {"F12 then Right",
       [](PtyTerminal& t) {
         t.key(VTermKey(VTERM_KEY_FUNCTION(12)));
         t.pump(100);
         t.key(VTERM_KEY_RIGHT);
       },
       "{ScrollLock}{Right}"},
      {"Ctrl+Right", key(VTERM_KEY_RIGHT, VTERM_MOD_CTRL), "{Ctrl-Kp5}"},
      {"Ctrl+Down", key(VTERM_KEY_DOWN, VTERM_MOD_CTRL), "{Ctrl-KpPlus}"},
  };
  // A small move, to show that the large ones differ from it.
  PtyTerminal small(25, 80);
  ASSERT_TRUE(small.start(
      {"--display", "none", "--keys", firstRowOnly + "{Right}{Enter}N{dump small.json}A"},
      folder_));
  EXPECT_EQ(small.wait(), 0);
  const auto smallDump = readJson("small.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("pc.json"));
    PtyTerminal headless(25, 80);
    ASSERT_TRUE(headless.start(
        {"--display", "none", "--keys", firstRowOnly + c.pcKeys + "{Enter}N{dump pc.json}A"},
        folder_));
    EXPECT_EQ(headless.wait(), 0);
    const auto pcDump = readJson("pc.json");
    EXPECT_NE(pcDump["text"], smallDump["text"]);

    PtyTerminal terminal(25, 80);
    ASSERT_TRUE(terminal.start({"--display", "terminal", "--keys", firstRowOnly}, folder_));
    // The zoom window waits when the picture's screen is shown and still.
    ASSERT_TRUE(terminal.pumpUntil(
        [&] { return terminal.output().find("\x1b[?25l\x1b[H\x1b[2J") != std::string::npos; },
        10000, 400));
    c.press(terminal);
    terminal.pump(100);
    terminal.type("\r");
    terminal.pump(100);
    terminal.type("N");
    ASSERT_TRUE(terminal.pumpUntil(
        [&] { return terminal.rowText(18).find("Maks iterasjoner") != std::string::npos; }));
    expectScreenEquals(terminal, pcDump);
  }
}

}  // namespace
}  // namespace termtest
