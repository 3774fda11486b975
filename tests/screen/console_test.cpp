// Console output into text memory: the window, wrap and scroll, the control characters, the
// cursor, formatted output, line operations, rectangles and mode switching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/bios_video.h"
#include "platform/machine.h"
#include "screen/console.h"
#include "screen_fixture.h"

namespace {

using ConsoleTest = ScreenTest;

// BIOS calls count rows and columns from 0, putCell and the console from 1, so row 2, column 4
// here is cell (5, 3). The cell has to be written before conGetInfo, the first console call in the
// test, because the attribute is taken from under the cursor at that moment.
TEST_F(ConsoleTest, InitialisesFromTheScreenAndTheCellUnderTheCursor) {
  bios::setCursorPosition(0, 2, 4);  // row 3, column 5
  putCell(5, 3, 'q', 0x1E);
  TextInfo info;
  conGetInfo(&info);
  EXPECT_EQ(info.winLeft, 1);
  EXPECT_EQ(info.winTop, 1);
  EXPECT_EQ(info.winRight, 80);
  EXPECT_EQ(info.winBottom, 25);
  EXPECT_EQ(info.attribute, 0x1E);
  EXPECT_EQ(info.normalAttribute, 0x1E);
  EXPECT_EQ(info.currentMode, 3);
  EXPECT_EQ(info.screenHeight, 25);
  EXPECT_EQ(info.screenWidth, 80);
  EXPECT_EQ(info.curX, 5);
  EXPECT_EQ(info.curY, 3);
  EXPECT_EQ(conVideoPtr(), (pc::FarPtr{0xB800, 0}));
}

// Asking for the screen's size is the console's first use as much as any output is: the
// attribute under the cursor at that moment becomes the console's attribute.
TEST_F(ConsoleTest, SizeQueriesInitialiseTheConsole) {
  struct Case {
    const char* name;
    int (*query)();
    int expect;
  };
  const Case cases[] = {{"columns", conColumns, 80}, {"rows", conRows, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a console that has not been used yet, and a fresh boot is what gives it one.
    bootMachine({});
    putCell(1, 1, ' ', 0x1E);
    EXPECT_EQ(c.query(), c.expect);
    // Changing the cell after the query tells the two possible moments apart. If the query had not
    // initialised the console, conGetInfo would do so now and report 0x4F instead of 0x1E.
    putCell(1, 1, ' ', 0x4F);
    TextInfo info;
    conGetInfo(&info);
    EXPECT_EQ(info.attribute, 0x1E);
    EXPECT_EQ(info.normalAttribute, 0x1E);
  }
}

// CR returns to the window's left edge and LF goes one row down, so C lands at (10, 6), and the
// cursor ends at screen (11, 6), which is (2, 2) within the window.
TEST_F(ConsoleTest, WritesIntoTheWindowAndPlacesTheHardwareCursorOnce) {
  conWindow(10, 5, 20, 7);
  // The count of BIOS function 02h calls is taken after conWindow, which moves the cursor itself.
  // The five characters of the string may then add only one call, not one for each character.
  const auto placements = videoCalls(0x02);
  conPuts("AB\r\nC");
  EXPECT_EQ(videoCalls(0x02), placements + 1);
  EXPECT_EQ(cell(10, 5), (Cell{'A', 0x07}));
  EXPECT_EQ(cell(11, 5), (Cell{'B', 0x07}));
  EXPECT_EQ(cell(10, 6), (Cell{'C', 0x07}));
  EXPECT_EQ(biosCursor(), std::make_pair(11, 6));
  EXPECT_EQ(crtcCursor(), std::make_pair(11, 6));
  EXPECT_EQ(conWhereX(), 2);
  EXPECT_EQ(conWhereY(), 2);
}

TEST_F(ConsoleTest, WrapsAtTheRightEdgeAndScrollsOnTheBottomRow) {
  fillPattern();
  // This cell lies just right of the window's bottom row, where a wrap or scroll that ignored the
  // right edge would leave its mark.
  const Cell outside = cell(21, 7);
  conWindow(10, 5, 20, 7);
  conSetAttr(0x2F);
  // The window is 11 columns by 3 rows, so each run of 11 equal digits fills exactly one row. The
  // row of '1' is the one lost to the scroll.
  conPuts((std::string(11, '1') + std::string(11, '2') + std::string(11, '3') + "44").c_str());
  // Three full rows, the window scrolled once: rows 2 and 3 moved up, then "44" on a blank row.
  for (int x = 10; x <= 20; ++x) {
    EXPECT_EQ(cell(x, 5), (Cell{'2', 0x2F})) << x;
    EXPECT_EQ(cell(x, 6), (Cell{'3', 0x2F})) << x;
  }
  EXPECT_EQ(cell(10, 7), (Cell{'4', 0x2F}));
  EXPECT_EQ(cell(11, 7), (Cell{'4', 0x2F}));
  // The row that scrolls in is blanked in the console's attribute 0x2F, not in the attributes the
  // pattern had there.
  for (int x = 12; x <= 20; ++x) EXPECT_EQ(cell(x, 7), (Cell{' ', 0x2F})) << x;
  EXPECT_EQ(cell(21, 7), outside);
  EXPECT_EQ(biosCursor(), std::make_pair(12, 7));
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorWithoutErasing) {
  struct Case {
    const char* name;
    const char* text;
    int x, y;  // cursor within the window afterwards
  };
  const Case cases[] = {
      {"line feed keeps the column", "abc\n", 4, 2},
      {"carriage return goes to the left edge", "abc\r", 1, 1},
      {"backspace at the left edge does nothing", "\b", 1, 1},
      {"backspace steps back", "abc\b\b", 2, 1},
      {"bell does not move the cursor", "ab\a", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    conWindow(10, 5, 20, 7);
    // Clearing also puts the cursor back at the window's top left, so no case starts where the
    // previous one ended.
    conClear();
    conPuts(c.text);
    EXPECT_EQ(conWhereX(), c.x);
    EXPECT_EQ(conWhereY(), c.y);
    // The window starts at (10, 5), so window column x is screen column 9 + x and window row y is
    // screen row 4 + y. The line feed case, (4, 2), is therefore screen (13, 6).
    EXPECT_EQ(biosCursor(), std::make_pair(9 + c.x, 4 + c.y));
  }
  conClear();
  // Two steps back from window column 4 leave the cursor on the y at screen column 11. Both y and
  // z must still be on the screen.
  conPuts("xyz\b\b");
  EXPECT_EQ(cell(11, 5).character, 'y');
  EXPECT_EQ(cell(12, 5).character, 'z');
}

// The cursor is moved away from the top left first, so an unwanted reset of the position would
// show as well as unwanted output.
TEST_F(ConsoleTest, NullStringWritesNothing) {
  conGoto(4, 2);
  conPuts(nullptr);
  EXPECT_EQ(biosCursor(), std::make_pair(4, 2));
  EXPECT_EQ(cell(4, 2).character, ' ');
}

// Function 0Eh is the BIOS teletype output, which sounds the bell for character 7 without printing
// it. The blank cell shows that the console did not write the character into text memory either.
TEST_F(ConsoleTest, BellIsSoundedThroughTheBios) {
  const auto teletype = videoCalls(0x0E);
  conPutChar('\a');
  EXPECT_EQ(videoCalls(0x0E), teletype + 1);
  EXPECT_EQ(cell(1, 1).character, ' ');
}

// A refused move leaves the cursor where conWindow put it, at the window's top left, and that is
// the position the refused cases expect. There is no test against the left and top edges, so
// column 0 or row 0 is accepted and lands one cell outside the window, except where it would leave
// the screen at column 0.
TEST_F(ConsoleTest, GotoTestsOnlyTheRightAndBottomEdges) {
  struct Case {
    const char* name;
    int left, top;  // window (left, top)-(left + 10, top + 2)
    int x, y;
    int expectX, expectY;  // screen cursor afterwards, 1-based
  };
  // For a window at (10, 5)-(20, 7), column 12 would be screen column 21 and row 4 would be screen
  // row 8, both one too far. In the last case 257 becomes 1 and 258 becomes 2, which gives screen
  // (10, 6).
  const Case cases[] = {
      {"inside", 10, 5, 3, 2, 12, 6},
      {"beyond the right edge", 10, 5, 12, 2, 10, 5},
      {"beyond the bottom edge", 10, 5, 3, 4, 10, 5},
      {"column 0 in a window at screen column 1", 1, 5, 0, 2, 1, 5},
      {"column 0 elsewhere is one left of the window", 10, 5, 0, 2, 9, 6},
      {"row 0 is one above the window", 10, 5, 2, 0, 11, 4},
      {"coordinates wrap modulo 256", 10, 5, 257, 258, 10, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    conWindow(c.left, c.top, c.left + 10, c.top + 2);
    conGoto(c.x, c.y);
    EXPECT_EQ(biosCursor(), std::make_pair(c.expectX, c.expectY));
    // The position within the window may be 0. Screen column 9 in a window starting at column 10
    // reads back as 9 - 10 + 1 = 0.
    EXPECT_EQ(conWhereX(), c.expectX - c.left + 1);
    EXPECT_EQ(conWhereY(), c.expectY - c.top + 1);
  }
}

TEST_F(ConsoleTest, WindowPutsTheCursorAtItsTopLeft) {
  conGoto(40, 12);
  conWindow(5, 6, 30, 9);
  EXPECT_EQ(conWhereX(), 1);
  EXPECT_EQ(conWhereY(), 1);
  EXPECT_EQ(biosCursor(), std::make_pair(5, 6));
}

// The cursor is moved without the console's knowledge to row 9, column 19 counted from 0, which is
// cell (20, 10). Output has to start from the BIOS position; a position remembered from conGoto
// would put the Z at (3, 3).
TEST_F(ConsoleTest, FollowsTheHardwareCursorMovedByTheBios) {
  conGoto(3, 3);
  bios::setCursorPosition(0, 9, 19);
  conPuts("Z");
  EXPECT_EQ(cell(20, 10).character, 'Z');
  EXPECT_EQ(biosCursor(), std::make_pair(21, 10));
}

TEST_F(ConsoleTest, AttributeSetters) {
  struct Case {
    const char* name;
    void (*set)(int);
    int start, value, expect;
  };
  // The low four bits are the foreground and the high four the background with blink on top.
  // Background 9 is 1001b, so its upper bit lands in bit 7 and 0x07 becomes 0x97. Setting
  // background 2 on 0xF1 gives 0x21, which shows that the blink bit is replaced together with the
  // colour.
  const Case cases[] = {
      {"foreground keeps background and blink", conSetFore, 0x9E, 0x03, 0x93},
      {"foreground takes the low four bits", conSetFore, 0x10, 0x2C, 0x1C},
      {"background 9 is blue with blink", conSetBack, 0x07, 9, 0x97},
      {"background keeps the foreground", conSetBack, 0xF1, 0x02, 0x21},
      {"attribute is taken in 8 bits", conSetAttr, 0x00, 0x14F, 0x4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    conSetAttr(c.start);
    c.set(c.value);
    TextInfo info;
    conGetInfo(&info);
    EXPECT_EQ(info.attribute, c.expect);
  }
}

// The result is the number of characters left after the cut, so 500 characters give 399 and not
// the length that was asked for.
TEST_F(ConsoleTest, PrintfFormatsAndCutsAt399Characters) {
  EXPECT_EQ(conPrintf("%d-%s", 42, "ok"), 5);
  EXPECT_EQ(cell(1, 1).character, '4');
  EXPECT_EQ(cell(5, 1).character, 'k');

  // Starting again from the top left makes the count of cells below come out even with the rows.
  conGoto(1, 1);
  const std::string longText(500, 'x');
  EXPECT_EQ(conPrintf("%s", longText.c_str()), 399);
  // 399 cells: four full rows and 79 cells of the fifth.
  EXPECT_EQ(cell(79, 5).character, 'x');
  EXPECT_EQ(cell(80, 5).character, ' ');
  EXPECT_EQ(biosCursor(), std::make_pair(80, 5));
}

// The cursor is moved off the top left before the clear, so its return to (5, 3) must be the work
// of conClear.
TEST_F(ConsoleTest, ClearBlanksOnlyTheWindowInTheAttribute) {
  fillPattern();
  const Cell outside = cell(4, 3);
  conWindow(5, 3, 10, 4);
  conSetAttr(0x5A);
  conGoto(3, 2);
  conClear();
  for (int y = 3; y <= 4; ++y)
    for (int x = 5; x <= 10; ++x) EXPECT_EQ(cell(x, y), (Cell{' ', 0x5A}));
  EXPECT_EQ(cell(4, 3), outside);
  EXPECT_EQ(biosCursor(), std::make_pair(5, 3));
}

TEST_F(ConsoleTest, LineOperationsWorkFromTheCursorRowWithinTheWindow) {
  // Window (5, 5)-(15, 8); each row holds its own letter; the cursor on the window's row 2, col 3.
  auto prepare = [] {
    // Every operation gets the same starting screen: rows a, b, c, d on screen rows 5 to 8 and the
    // cursor at screen (7, 6). The attribute is changed to 0x30 only after the rows are written in
    // 0x07, so blank cells made by the operation can be told from what was there.
    fillPattern();
    conWindow(5, 5, 15, 8);
    for (int y = 5; y <= 8; ++y)
      for (int x = 5; x <= 15; ++x) putCell(x, y, static_cast<std::uint8_t>('a' + y - 5), 0x07);
    conSetAttr(0x30);
    conGoto(3, 2);
  };

  prepare();
  const Cell outsideLeft = cell(4, 6);
  // Inserting at row 6 blanks that row and pushes b and c down one row each. The d row falls out
  // at the window's bottom, and the cursor stays where it was.
  conInsertLine();
  EXPECT_EQ(cell(5, 5).character, 'a');
  EXPECT_EQ(cell(5, 6), (Cell{' ', 0x30}));
  EXPECT_EQ(cell(15, 7).character, 'b');
  EXPECT_EQ(cell(15, 8).character, 'c');
  EXPECT_EQ(cell(4, 6), outsideLeft);
  EXPECT_EQ(biosCursor(), std::make_pair(7, 6));

  prepare();
  // Deleting row 6 removes b and moves c and d up, which leaves the window's last row blank.
  conDeleteLine();
  EXPECT_EQ(cell(5, 5).character, 'a');
  EXPECT_EQ(cell(5, 6).character, 'c');
  EXPECT_EQ(cell(5, 7).character, 'd');
  EXPECT_EQ(cell(5, 8), (Cell{' ', 0x30}));
  EXPECT_EQ(biosCursor(), std::make_pair(7, 6));

  prepare();
  const Cell beyondRight = cell(16, 6);
  // Clearing starts at the cursor's own cell, column 7, and stops at the window's right edge,
  // column 15. Column 6 and the row below keep their letters.
  conClearEol();
  EXPECT_EQ(cell(6, 6).character, 'b');
  for (int x = 7; x <= 15; ++x) EXPECT_EQ(cell(x, 6), (Cell{' ', 0x30}));
  EXPECT_EQ(cell(16, 6), beyondRight);
  EXPECT_EQ(cell(7, 7).character, 'c');
}

TEST_F(ConsoleTest, RectanglesArePackedRowAfterRowAndRestored) {
  fillPattern();
  // The rectangle is 4 columns by 3 rows at 2 bytes a cell, 24 bytes in all, and the two extra
  // bytes detect a write past the end. The second row begins at byte 4 * 2 = 8, since rows follow
  // each other without gaps.
  std::uint8_t buffer[4 * 3 * 2 + 2];
  std::memset(buffer, 0xEE, sizeof buffer);
  conSaveRect(3, 4, 6, 6, buffer);
  EXPECT_EQ(buffer[0], cell(3, 4).character);
  EXPECT_EQ(buffer[1], cell(3, 4).attribute);
  EXPECT_EQ(buffer[8], cell(3, 5).character);
  EXPECT_EQ(buffer[23], cell(6, 6).attribute);
  EXPECT_EQ(buffer[24], 0xEE);  // nothing past the rectangle's cells

  const auto before = snapshot();
  conWindow(1, 1, 80, 25);
  // With the whole screen blank, a cell that differs from a space after the restore can only have
  // come from the buffer.
  conClear();
  conRestoreRect(3, 4, 6, 6, buffer);
  const auto after = snapshot();
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      const bool inside = x >= 3 && x <= 6 && y >= 4 && y <= 6;
      // Each cell takes two bytes, the character first. Cell (3, 4) is at (3 * 80 + 2) * 2 = 484,
      // and only this character byte is compared.
      const std::size_t at = ((y - 1) * 80 + (x - 1)) * 2;
      if (inside) EXPECT_EQ(after[at], before[at]) << x << "," << y;
      else EXPECT_EQ(after[at], ' ') << x << "," << y;
    }
}

// One call has the right edge before the left, the other the bottom above the top. The restore
// uses a buffer full of 0xEE, so even a single copied cell would change the snapshot.
TEST_F(ConsoleTest, ReversedRectangleCopiesNothing) {
  std::uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  conSaveRect(6, 4, 3, 6, buffer);
  conSaveRect(3, 6, 6, 4, buffer);
  for (std::uint8_t b : buffer) EXPECT_EQ(b, 0xEE);
  const auto before = snapshot();
  conRestoreRect(6, 4, 3, 6, buffer);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ConsoleTest, FollowsTheActivePageAndItsStartOffset) {
  bios::selectPage(1);
  bios::setCursorPosition(1, 0, 0);
  // The page is switched behind the console, so it is initialised again explicitly to pick up the
  // new page and its offset.
  conInit();
  const std::uint16_t pageStart = bda::pageStart();
  // Were the offset 0, page 1 and page 0 would share the same cells and the checks below would
  // prove nothing.
  ASSERT_NE(pageStart, 0);
  EXPECT_EQ(conVideoPtr(), (pc::FarPtr{0xB800, pageStart}));
  conPuts("Q");
  EXPECT_EQ(pc::readByte(cellAddress(1, 1, pageStart)), 'Q');
  EXPECT_EQ(cell(1, 1).character, ' ');
  // The position word holds the row in the high byte and the column in the low byte, both from 0,
  // so 0x0001 is the second column of the first row.
  EXPECT_EQ(bda::cursorPosition(1), 0x0001);
}

TEST_F(ConsoleTest, MonochromeModeUsesTheMonochromeTextSegment) {
  bootMachine({.adapter = pc::AdapterKind::Mono});
  EXPECT_EQ(conVideoPtr(), (pc::FarPtr{0xB000, 0}));
  conPuts("M");
  EXPECT_EQ(pc::readByte(pc::FarPtr{0xB000, 0}), 'M');
}

// The column's byte offset is formed in 8 bits: on a window wider than the screen, column 131
// wraps to column 3 of the row instead of reaching past it.
TEST_F(ConsoleTest, ColumnOffsetsWrapIn8Bits) {
  conWindow(1, 1, 200, 25);
  // Column 131 is 130 counted from 0, which makes a byte offset of 260. In 8 bits that is 4, the
  // offset of column 3.
  conGoto(131, 2);
  conPuts("W");
  EXPECT_EQ(cell(3, 2).character, 'W');
}

TEST_F(ConsoleTest, RowsCountFromTheBiosOnlyWithAnEgaClassAdapter) {
  // The BIOS keeps the number of rows minus one, so 42 means 43 rows. The second write changes the
  // result without a mode change, so the byte is read at each call.
  bda::writeByte(bda::kRowsMinusOne, 42);
  EXPECT_EQ(conRows(), 43);
  bda::writeByte(bda::kRowsMinusOne, 0xFF);
  EXPECT_EQ(conRows(), 0);  // rows - 1 + 1 in 8 bits

  bootMachine({.adapter = pc::AdapterKind::Cga});
  bda::writeByte(bda::kRowsMinusOne, 42);
  EXPECT_EQ(conRows(), 25);
  EXPECT_EQ(conColumns(), 80);
}

// Mode 3 is already active, so this shows that setting the same mode again still clears the screen
// and drops the old window, attribute and cursor.
TEST_F(ConsoleTest, SetModeStartsTheConsoleAfresh) {
  conWindow(10, 5, 20, 7);
  conSetAttr(0x4E);
  conPuts("text");
  conSetMode(3);
  TextInfo info;
  conGetInfo(&info);
  EXPECT_EQ(info.winLeft, 1);
  EXPECT_EQ(info.winRight, 80);
  EXPECT_EQ(info.winBottom, 25);
  EXPECT_EQ(info.attribute, 0x07);
  EXPECT_EQ(cell(10, 5).character, ' ');
  EXPECT_EQ(biosCursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, SetModeWithTheSmallFont) {
  struct Case {
    const char* name;
    pc::AdapterKind adapter;
    int rows;
    bool shapeSet;    // the cursor shape 0600h was set with emulation off
    bool fontLoaded;  // the 8 × 8 font and the underline row
  };
  // The rows follow from the scan lines divided by a character height of 8: 350 lines on the EGA
  // give 43 full rows and 400 on the VGA give 50.
  const Case cases[] = {
      {"EGA gives 43 rows", pc::AdapterKind::Ega, 43, true, true},
      {"VGA gives 50 rows", pc::AdapterKind::Vga, 50, false, true},
      {"no EGA-class BIOS only sets the mode", pc::AdapterKind::Cga, 25, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bootMachine({.adapter = c.adapter});
    // Cursor emulation is controlled by a bit in this byte. Comparing the byte afterwards shows
    // that switching emulation off for the shape call is only temporary.
    const std::uint8_t egaInfo = bda::readByte(bda::kEgaInfo);
    const auto fontCalls = videoCalls(0x11);
    const auto shapeCalls = videoCalls(0x01);
    // The low byte, 3, is the mode that reaches the BIOS, and the 0x100 added to it asks for the
    // small font.
    conSetMode(0x103);
    EXPECT_EQ(bda::videoMode(), 3);
    EXPECT_EQ(conRows(), c.rows);
    TextInfo info;
    conGetInfo(&info);
    EXPECT_EQ(info.winBottom, c.rows);
    EXPECT_EQ(bda::readByte(bda::kEgaInfo), egaInfo);
    EXPECT_EQ(videoCalls(0x11), fontCalls + (c.fontLoaded ? 1 : 0));
    EXPECT_EQ(videoCalls(0x01), shapeCalls + (c.shapeSet ? 1 : 0));
    if (c.shapeSet) {
      EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0600);
    }
    // Row 7 is the last scan line of an 8-line character. The comparison works both ways: without
    // the font, the underline must not have been moved there.
    EXPECT_EQ(pc::machine().ega.crtc.underline == 0x07, c.fontLoaded);
  }
}

// The plain mode has to undo the small font, both in the BIOS row count and in the window the
// console builds from it.
TEST_F(ConsoleTest, SetModeBackTo25Rows) {
  conSetMode(0x103);
  conSetMode(3);
  EXPECT_EQ(conRows(), 25);
  TextInfo info;
  conGetInfo(&info);
  EXPECT_EQ(info.winBottom, 25);
}

}  // namespace
