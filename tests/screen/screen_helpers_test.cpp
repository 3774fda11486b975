// Screen helpers: highlight, attribute substitutes, screen size, cursor visibility, centred output
// and the direct cell writer.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios_video.h"
#include "platform/machine.h"
#include "screen/console.h"
#include "screen/screen.h"
#include "screen_fixture.h"

namespace {

using ScreenHelpersTest = ScreenTest;

// Switching on swaps the two halves, 0x1E to 0xE1, and a second call must not swap them back.
// Switching off is not an exact reverse: 0xE1 without its blink bit is 0x61, and swapped that is
// 0x16.
TEST_F(ScreenHelpersTest, HighlightSwapsColoursOncePerChange) {
  conSetAttr(0x1E);
  scrSetHighlight(1);
  EXPECT_EQ(scrAttr(), 0xE1);
  EXPECT_EQ(scrHighlighted(), 1);
  scrSetHighlight(1);
  EXPECT_EQ(scrAttr(), 0xE1);
  scrSetHighlight(0);
  EXPECT_EQ(scrAttr(), 0x16);  // the blink bit took the bright bit; the old blink bit is gone
  EXPECT_EQ(scrHighlighted(), 0);
}

// Blink, bit 7, is kept while the rest becomes 0x70 or 0x07, so 0x87 turns into 0xF0 and back. Any
// brightness is lost, as 0x0F becoming 0x07 shows.
TEST_F(ScreenHelpersTest, HighlightInMonochromeIsInverseVideoKeepingBlink) {
  bootMachine({.adapter = pc::AdapterKind::Mono});
  ASSERT_EQ(scrMode(), 7);
  conSetAttr(0x87);
  scrSetHighlight(1);
  EXPECT_EQ(scrAttr(), 0xF0);
  scrSetHighlight(0);
  EXPECT_EQ(scrAttr(), 0x87);
  conSetAttr(0x0F);
  scrSetHighlight(0);  // applied whatever the flag was
  EXPECT_EQ(scrAttr(), 0x07);
}

// In 0x9E the upper half is 9, but scrBack leaves out the blink bit and gives 1.
TEST_F(ScreenHelpersTest, AttributeQueriesAndSubstitutes) {
  conSetAttr(0x9E);
  EXPECT_EQ(scrFore(), 0x0E);
  EXPECT_EQ(scrBack(), 0x01);
  scrSetForeMono(2);
  scrSetBackMono(4);
  // In colour the two setters take the values they are given, and setting the background has
  // dropped the blink bit of 0x9E. On the monochrome adapter the same calls end in 0x07 whatever
  // their arguments.
  EXPECT_EQ(scrAttr(), 0x42);
  scrSetBlink(1);
  EXPECT_EQ(scrAttr(), 0xC2);
  scrSetBlink(0);
  EXPECT_EQ(scrAttr(), 0x42);

  bootMachine({.adapter = pc::AdapterKind::Mono});
  conSetAttr(0x9E);
  scrSetForeMono(2);
  scrSetBackMono(4);
  EXPECT_EQ(scrAttr(), 0x07);
}

TEST_F(ScreenHelpersTest, RowsOf25AreRecognisedWithoutTheRowCount) {
  // A row count taken from this byte would be 0x99 + 1 = 154. The screen still reads as 25 rows,
  // so the byte is not used for that case.
  bda::writeByte(bda::kRowsMinusOne, 0x99);
  EXPECT_EQ(scrRows(), 25);
  EXPECT_EQ(scrColumns(), 80);
}

TEST_F(ScreenHelpersTest, OtherRowCountsComeFromTheBios) {
  conSetMode(0x103);
  EXPECT_EQ(scrRows(), 43);
  bda::writeWord(bda::kColumns, 0);  // no division by a zero row size
  EXPECT_EQ(scrRows(), 43);
}

TEST_F(ScreenHelpersTest, Ega43IsOnlyAnEgaShowing43Rows) {
  struct Case {
    const char* name;
    pc::AdapterKind adapter;
    int mode;
    int rowsMinusOne;  // forced into 40:84h afterwards, or -1
    int expect;
  };
  // The cases take away one condition at a time. The fourth and fifth force a count of 43 on other
  // adapters, so the row count alone must not be enough.
  const Case cases[] = {
      {"EGA with 43 rows", pc::AdapterKind::Ega, 0x103, -1, 1},
      {"EGA with 25 rows", pc::AdapterKind::Ega, 0x003, -1, 0},
      {"VGA with 50 rows", pc::AdapterKind::Vga, 0x103, -1, 0},
      {"VGA whose row count reads 43", pc::AdapterKind::Vga, 0x003, 42, 0},
      {"no EGA-class BIOS", pc::AdapterKind::Cga, 0x003, 42, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bootMachine({.adapter = c.adapter});
    conSetMode(c.mode);
    // The byte is forced after conSetMode, since setting the mode would write over it.
    if (c.rowsMinusOne >= 0)
      bda::writeByte(bda::kRowsMinusOne, static_cast<std::uint8_t>(c.rowsMinusOne));
    EXPECT_EQ(scrIsEga43(), c.expect);
  }
}

// 0x2000 is bit 5 of the cursor's start line, which switches the cursor off in the CRTC. The other
// bits of the shape must survive both calls, or the cursor would come back with a different form.
TEST_F(ScreenHelpersTest, CursorOffAndOnSwitchTheShapesOffBit) {
  const std::uint16_t shape = bda::readWord(bda::kCursorShape);
  scrCursorOff();
  EXPECT_EQ(scrCursorVisible(), 0);
  EXPECT_TRUE(pc::machine().ega.crtc.cursorDisabled());
  EXPECT_EQ(bda::readWord(bda::kCursorShape), shape | 0x2000);
  scrCursorOn();
  EXPECT_EQ(scrCursorVisible(), 1);
  EXPECT_FALSE(pc::machine().ega.crtc.cursorDisabled());
  EXPECT_EQ(bda::readWord(bda::kCursorShape), shape & ~0x2000);
}

TEST_F(ScreenHelpersTest, CursorOnAt43RowsSetsTheShapeWithEmulationOff) {
  conSetMode(0x103);
  const std::uint8_t egaInfo = bda::readByte(bda::kEgaInfo);
  scrCursorOff();
  scrCursorOn();
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0600);
  EXPECT_FALSE(pc::machine().ega.crtc.cursorDisabled());
  // The emulation bit must be clear afterwards, whatever it was before. With emulation on, the
  // BIOS could rescale the shape for the 8-line characters instead of taking 0600h as it stands.
  EXPECT_EQ(bda::readByte(bda::kEgaInfo), egaInfo & ~bda::kCursorEmulationOffBit);
}

TEST_F(ScreenHelpersTest, CentredOutputInTheWindow) {
  conWindow(12, 6, 62, 20);  // 51 columns
  conGoto(5, 3);
  // The text has 13 characters, so (51 - 13) / 2 = 19 columns stay free on the left and it starts
  // in window column 20. The cursor's column 5 plays no part; only its row does.
  EXPECT_EQ(scrPrintCentred("Trykk %s", "en tast"), 13);
  EXPECT_EQ(cell(11 + 20, 8).character, 'T');
  EXPECT_EQ(cell(11 + 32, 8).character, 't');
  EXPECT_EQ(conWhereX(), 33);
  EXPECT_EQ(conWhereY(), 3);

  // The result counts the line end as two more characters, 5 + 2 = 7, but the centring does not:
  // (51 - 5) / 2 = 23 puts the first digit in column 24. Counting them would give column 23.
  EXPECT_EQ(scrPrintCentredLine("%d", 12345), 7);
  EXPECT_EQ(cell(11 + 24, 8).character, '1');
  EXPECT_EQ(conWhereX(), 1);
  EXPECT_EQ(conWhereY(), 4);
}

// Four characters in 80 columns start at column 39. The line end on the window's last row scrolls,
// so the text is found on row 2 and the cursor stays on row 3.
TEST_F(ScreenHelpersTest, CentredLineScrollsAtTheWindowBottom) {
  conWindow(1, 1, 80, 3);
  conGoto(1, 3);
  scrPrintCentredLine("abcd");
  EXPECT_EQ(cell(39, 2).character, 'a');  // the line moved up with the scroll
  EXPECT_EQ(conWhereY(), 3);
}

TEST_F(ScreenHelpersTest, CentredOutputIsCutAt399Characters) {
  const std::string longText(600, 'c');
  EXPECT_EQ(scrPrintCentred("%s", longText.c_str()), 399);
  // The cut applies to text and line end together, so the result does not rise to 401.
  EXPECT_EQ(scrPrintCentredLine("%s", longText.c_str()), 399);
}

TEST_F(ScreenHelpersTest, DirectCellsGoToTheActivePage) {
  EXPECT_EQ(scrVideoBase(), (pc::FarPtr{0xB800, 0}));
  // The last cell of the screen is the edge case for the offset, (24 * 80 + 79) * 2 = 3998.
  scrPutCell(80, 25, 'X', 0x4F);
  EXPECT_EQ(cell(80, 25), (Cell{'X', 0x4F}));

  scrSetPage(1);
  EXPECT_EQ(scrPage(), 1);
  const pc::FarPtr base = scrVideoBase();
  EXPECT_EQ(base, (pc::FarPtr{0xB800, bda::pageStart()}));
  scrPutCell(2, 1, 'P', 0x1F);
  // The expected word has the attribute in its high byte. cell() reads page 0, so the blank found
  // there below shows that the write followed the page.
  EXPECT_EQ(pc::readWord(cellAddress(2, 1, bda::pageStart())), 0x1F00 | 'P');
  EXPECT_EQ(cell(2, 1).character, ' ');
}

TEST_F(ScreenHelpersTest, DirectCellsInMonochromeAndWithTheRetraceWait) {
  bootMachine({.adapter = pc::AdapterKind::Mono});
  EXPECT_EQ(scrVideoBase(), (pc::FarPtr{0xB000, 0}));
  // With the wait on, the write must still put the same word into the cell, and the wait has to
  // come to an end on the virtual machine as well.
  scrSetSnowWait(1);
  scrPutCell(3, 2, 'S', 0x70);
  EXPECT_EQ(cell(3, 2), (Cell{'S', 0x70}));
}

TEST_F(ScreenHelpersTest, ModeComesFromTheBios) {
  EXPECT_EQ(scrMode(), 3);
  bootMachine({.adapter = pc::AdapterKind::Mono});
  EXPECT_EQ(scrMode(), 7);
}

}  // namespace
