// The terminal frontend in a real terminal emulator: what the emulator shows is what the dump of
// the same state says, in every colour depth and at every terminal size.
#include <gtest/gtest.h>

#include "frontend/terminal/colours.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalScreen : public TerminalTest {};

TEST_F(TerminalScreen, TheEmulatorShowsWhatTheDumpSays) {
  struct Case {
    const char* screen;
    const char* script;
  };
  const Case cases[] = {
      {"about box", "{dump d.json}"},         {"status screen and menu", "{Esc}{dump d.json}"},
      {"help box", "{Esc}{F1}{dump d.json}"}, {"new values dialog", "{Esc}N{dump d.json}"},
      {"error box", "{Esc}L{dump d.json}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    std::filesystem::remove(path("d.json"));
    PtyTerminal terminal(25, 80);
    startAndWaitFor(terminal, c.script, "d.json");
    EXPECT_TRUE(terminal.altScreen());
    expectScreenEquals(terminal, readJson("d.json"));
    EXPECT_EQ(terminal.title(), "TROLLDYP");
  }
}

TEST_F(TerminalScreen, TheNewValuesDialogShowsItsCursor) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}N{dump d.json}", "d.json");
  const auto dump = readJson("d.json");
  ASSERT_TRUE(dump["cursor"]["visible"].get<bool>());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_EQ(terminal.cursor().col + 1, dump["cursor"]["x"]);
  EXPECT_EQ(terminal.cursor().row + 1, dump["cursor"]["y"]);
}

// Without 24-bit colour the cells carry the nearest of xterm's 256 colours, or of the 16 ANSI
// colours in ANSI's order (the menu's white on blue is ANSI 15 on 4, not EGA's 15 on 1).
TEST_F(TerminalScreen, FewerColoursAreTheNearestOnes) {
  struct Case {
    const char* term;
    frontend::terminal::ColourDepth depth;
  };
  for (const Case c : {Case{"xterm-256color", frontend::terminal::ColourDepth::Xterm256},
                       Case{"xterm", frontend::terminal::ColourDepth::Ansi16}}) {
    SCOPED_TRACE(c.term);
    std::filesystem::remove(path("d.json"));
    PtyTerminal terminal(25, 80);
    startAndWaitFor(terminal, "{Esc}{dump d.json}", "d.json",
                    {{"TERM", c.term}, {"COLORTERM", ""}});
    const auto dump = readJson("d.json");
    render::Rgb palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = render::egaColour(dump["palette"][std::size_t(i)]);
    int mismatches = 0;
    for (int row = 0; row < 25; ++row) {
      const std::string attributes = dump["attributes"][std::size_t(row)];
      for (int column = 0; column < 80; ++column) {
        const int attribute = std::stoi(attributes.substr(std::size_t(column) * 2, 2), nullptr, 16);
        const render::CellLook look = render::colourCellLook(std::uint8_t(attribute), palette);
        const EmulatorCell cell = terminal.cell(row, column);
        const auto index = [&](render::Rgb colour) {
          return c.depth == frontend::terminal::ColourDepth::Ansi16
                     ? frontend::terminal::nearestAnsi(colour)
                     : frontend::terminal::nearestXterm256(colour);
        };
        if (cell.foregroundIndex != index(look.foreground) ||
            cell.backgroundIndex != index(look.background))
          ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // Row 1 is the title in white on blue.
    if (c.depth == frontend::terminal::ColourDepth::Ansi16) {
      EXPECT_EQ(terminal.cell(0, 0).foregroundIndex, 15);
      EXPECT_EQ(terminal.cell(0, 0).backgroundIndex, 4);
    }
  }
}

TEST_F(TerminalScreen, ASmallTerminalShowsTheTopLeftAndANoticeUntilItGrows) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}{dump d.json}", "d.json");
  const auto dump = readJson("d.json");
  expectScreenEquals(terminal, dump);

  terminal.resize(20, 60);
  const std::string notice = "Terminalvinduet er for lite: TROLLDYP trenger 80 × 25 tegn";
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.rowText(19).rfind(notice, 0) == 0; }))
      << terminal.rowText(19);
  expectScreenEquals(terminal, dump, 19, 60);

  // Narrower, a shorter wording.
  terminal.resize(20, 40);
  const std::string shorter = "For lite vindu: trenger 80 × 25 tegn";
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.rowText(19).rfind(shorter, 0) == 0; }))
      << terminal.rowText(19);
  expectScreenEquals(terminal, dump, 19, 40);

  terminal.resize(25, 80);
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.rowText(19).rfind(shorter, 0) != 0; }));
  expectScreenEquals(terminal, dump);
}

// Ctrl-L draws everything again: a terminal whose screen was spoilt shows the right cells after.
TEST_F(TerminalScreen, CtrlLRedrawsTheWholeScreen) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}{dump d.json}", "d.json");
  // Something else wrote to the terminal behind the program's back.
  terminal.feedForTest("\x1b[H\x1b[2JXYZ");
  EXPECT_EQ(terminal.cell(0, 0).text, "X");
  terminal.type("\x0c");
  EXPECT_TRUE(terminal.pumpUntil([&] { return terminal.cell(0, 0).text != "X"; }));
  expectScreenEquals(terminal, readJson("d.json"));
}

}  // namespace
}  // namespace termtest
