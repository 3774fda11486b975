// The text screen as terminal cells and the bytes that update the terminal: nothing when nothing
// changed, a few bytes for one changed cell, everything after an invalidation; blinking
// characters hidden in their phase; the notice of a terminal that is too small; colours in ANSI's
// order.
#include "frontend/terminal/cell_screen.h"

#include <gtest/gtest.h>

#include "frontend/terminal/colours.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace frontend::terminal {
namespace {

class CellScreen : public ::testing::Test {
 protected:
  void SetUp() override { pc::boot({}); }
  // Puts a character and its attribute into the displayed page's cell (column, row).
  static void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    const pc::FarPtr at{pc::kColourTextSegment,
                        static_cast<std::uint16_t>((row * 80 + column) * 2)};
    pc::machine().memory.bytes[at.linear()] = character;
    pc::machine().memory.bytes[at.linear() + 1] = attribute;
  }
};

TEST_F(CellScreen, OnlyChangedCellsAreSentInFewBytes) {
  Painter painter(ColourDepth::TrueColour);
  std::string out;
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);

  out.clear();
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out, "");

  put(10, 5, 0x86, 0x1F);  // å, white on blue
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out, "\x1b[6;11H\x1b[38;2;255;255;255;48;2;0;0;170må");

  // The cell the cursor stands on now, in the same colours: the character alone.
  out.clear();
  put(11, 5, 'x', 0x1F);
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out, "x");
  // Three cells further on in the same row, past cells in other colours: a short move.
  out.clear();
  put(14, 5, 'y', 0x1F);
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out, "\x1b[2Cy");
  // Past cells in the colours in use: they are sent again, cheaper than a move.
  out.clear();
  put(12, 5, 'a', 0x1F);
  put(13, 5, 'b', 0x1F);
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  out.clear();
  put(12, 5, 'c', 0x1F);
  put(14, 5, 'z', 0x1F);
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out, "\x1b[6;13Hcbz");

  // After an invalidation everything again.
  out.clear();
  painter.invalidate();
  painter.paint(textGrid(pc::machine(), 80, 25, true), std::nullopt, out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("åx"), std::string::npos);
}

TEST_F(CellScreen, TheCursorIsPlacedShapedAndHidden) {
  Painter painter(ColourDepth::TrueColour);
  std::string out;
  const Grid grid = textGrid(pc::machine(), 80, 25, true);
  painter.paint(grid, TerminalCursor{4, 2, false}, out);
  EXPECT_TRUE(out.ends_with("\x1b[3;5H\x1b[3 q\x1b[?25h")) << out;
  out.clear();
  painter.paint(grid, TerminalCursor{4, 2, false}, out);
  EXPECT_EQ(out, "");
  painter.paint(grid, TerminalCursor{4, 2, true}, out);
  EXPECT_EQ(out, "\x1b[1 q");
  out.clear();
  painter.paint(grid, std::nullopt, out);
  EXPECT_EQ(out, "\x1b[?25l");
}

TEST_F(CellScreen, BlinkingCharactersHideInTheirPhase) {
  put(0, 0, 'B', 0x9E);  // blinking yellow on blue
  const Cell shown = textGrid(pc::machine(), 80, 25, true).at(0, 0);
  const Cell hidden = textGrid(pc::machine(), 80, 25, false).at(0, 0);
  EXPECT_EQ(shown.glyph, U'B');
  EXPECT_EQ(shown.foreground, (render::Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(hidden.foreground, hidden.background);
  EXPECT_EQ(hidden.background, (render::Rgb{0x00, 0x00, 0xAA}));
}

// The notice fits the row it has: the long wording from 60 columns on, below that the longest
// shorter one that fits, the shortest cut at the edge.
TEST_F(CellScreen, TheTooSmallNoticeFitsTheWidthItHas) {
  const struct {
    int width;
    const char32_t* row;
  } cases[] = {
      {80, U"Terminalvinduet er for lite: TROLLDYP trenger 80 × 25 tegn"},
      {60, U"Terminalvinduet er for lite: TROLLDYP trenger 80 × 25 tegn"},
      {59, U"For lite vindu: trenger 80 × 25 tegn"},
      {36, U"For lite vindu: trenger 80 × 25 tegn"},
      {35, U"For lite: 80 × 25"},
      {17, U"For lite: 80 × 25"},
      {16, U"80×25"},
      {3, U"80×"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const Grid grid = textGrid(pc::machine(), c.width, 20, true);
    std::u32string lastRow;
    for (int column = 0; column < c.width; ++column) lastRow += grid.at(column, 19).glyph;
    const std::u32string expected = c.row;
    EXPECT_TRUE(lastRow.rfind(expected, 0) == 0);
    EXPECT_EQ(lastRow.find_first_not_of(U' ', expected.size()), std::u32string::npos);
  }
}

TEST_F(CellScreen, ATerminalTooSmallShowsTheTopLeftAndTheNotice) {
  put(59, 18, 'Q', 0x07);
  put(60, 18, 'R', 0x07);
  const Grid grid = textGrid(pc::machine(), 60, 20, true);
  EXPECT_EQ(grid.at(59, 18).glyph, U'Q');
  std::u32string lastRow;
  for (int column = 0; column < 60; ++column) lastRow += grid.at(column, 19).glyph;
  EXPECT_EQ(lastRow.substr(0, 58), U"Terminalvinduet er for lite: TROLLDYP trenger 80 × 25 tegn");
  // Large enough: no notice, the cells beyond the screen blank in the terminal's colours.
  const Grid large = textGrid(pc::machine(), 100, 30, true);
  EXPECT_FALSE(large.at(0, 24).plain);
  EXPECT_TRUE(large.at(80, 0).plain);
  EXPECT_TRUE(large.at(0, 29).plain);
}

TEST(Colours, TheEgasColoursInAnsisOrderAndInXtermsTable) {
  struct Case {
    std::uint8_t ega;
    int ansi;
    int xterm;
  };
  const Case cases[] = {
      {0x00, 0, 16},  {0x01, 4, 19},   {0x02, 2, 34},   {0x03, 6, 37},  {0x04, 1, 124},
      {0x05, 5, 127}, {0x14, 3, 130},  {0x07, 7, 248},  {0x38, 8, 240}, {0x39, 12, 63},
      {0x3C, 9, 203}, {0x3E, 11, 227}, {0x3F, 15, 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ega));
    EXPECT_EQ(nearestAnsi(render::egaColour(c.ega)), c.ansi);
    EXPECT_EQ(nearestXterm256(render::egaColour(c.ega)), c.xterm);
  }
  std::string out;
  appendColour(out, ColourDepth::Ansi16, render::egaColour(0x01), true);
  EXPECT_EQ(out, "44");
  out.clear();
  appendColour(out, ColourDepth::Ansi16, render::egaColour(0x3F), false);
  EXPECT_EQ(out, "97");
}

}  // namespace
}  // namespace frontend::terminal
