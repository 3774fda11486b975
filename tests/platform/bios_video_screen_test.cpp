// Video BIOS cursor, pages, scrolling, character read, palette and bell.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "support/scripted_host.h"

namespace {

class BiosVideoScreen : public ::testing::Test {
 protected:
  // Each test boots a default machine, so the exact counts checked in counters.video start from
  // that boot.
  void SetUp() override { pc::boot({}); }

  // Works for 80-column text: two bytes a cell, after the pages before it. With the 0x1000-byte
  // pages of 25-row text, cell(1, 2, 3) lies at offset 0x1000 + (2 * 80 + 3) * 2 = 0x1146.
  static pc::FarPtr cell(int page, int row, int column) {
    return pc::FarPtr{pc::kColourTextSegment, static_cast<std::uint16_t>(page * bda::pageSize())} +
           static_cast<std::uint32_t>((row * 80 + column) * 2);
  }
  // Every cell of a page gets a character naming its row and an attribute naming its column, so
  // any moved cell can be traced to where it came from.
  static void fillPage(int page) {
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column)
        pc::writeWord(cell(page, row, column), markOf(row, column));
  }
  // The row goes in the character byte and the column in the attribute byte, so markOf(1, 15) is
  // 0x0F42. Rows 0..24 give characters 0x41..0x59, never 0x20, so a blank cell cannot pass for a
  // marked one.
  static std::uint16_t markOf(int row, int column) {
    return static_cast<std::uint16_t>(column << 8 | (0x41 + row));
  }
  static std::uint16_t at(int page, int row, int column) {
    return pc::readWord(cell(page, row, column));
  }
};

// --- cursor --------------------------------------------------------------------------------------

TEST_F(BiosVideoScreen, CursorPositionGoesToDataAreaAndActivePageCrtc) {
  const pc::CrtController& crtc = pc::machine().ega.crtc;
  bios::setCursorPosition(0, 5, 10);
  EXPECT_EQ(bda::cursorPosition(0), 0x050A);
  // The data area packs the row in the high byte and the column in the low byte, while the CRTC
  // counts character cells: 5 * 80 + 10 = 410.
  EXPECT_EQ(crtc.cursorLocation(), 5 * 80 + 10);

  bios::setCursorPosition(1, 2, 3);  // not the displayed page: the CRTC stays
  EXPECT_EQ(bda::cursorPosition(1), 0x0203);
  EXPECT_EQ(crtc.cursorLocation(), 5 * 80 + 10);

  bios::selectPage(1);
  // Selecting a page must load the CRTC with the position saved for that page. The location counts
  // words from the start of video memory: 0x800 for page 1, plus 163 cells.
  EXPECT_EQ(crtc.cursorLocation(), 0x1000 / 2 + 2 * 80 + 3);
  bios::setCursorPosition(1, 24, 79);
  EXPECT_EQ(crtc.cursorLocation(), 0x1000 / 2 + 24 * 80 + 79);

  // Page 0 is hidden by now, yet its own position must have survived the moves made on page 1.
  const bios::CursorState state = bios::readCursor(0);
  EXPECT_EQ(state.row, 5);
  EXPECT_EQ(state.column, 10);
  EXPECT_EQ(state.shape, 0x0B0C);
  // The counters are indexed by BIOS function number: three position calls and one read. Selecting
  // a page moves the CRTC cursor without counting as function 02h.
  EXPECT_EQ(pc::machine().counters.video[0x02], 3u);
  EXPECT_EQ(pc::machine().counters.video[0x03], 1u);
}

TEST_F(BiosVideoScreen, CursorOfAPageBeyondTheEightIsIgnored) {
  bios::setCursorPosition(8, 1, 1);  // would land on the cursor shape word 40:60h
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0B0C);
  // Positions take two bytes a page from 40:50h, so a read for page 8 without a bound would take
  // the shape word and report row 0x0B, column 0x0C.
  const bios::CursorState state = bios::readCursor(8);
  EXPECT_EQ(state.row, 0);
  EXPECT_EQ(state.column, 0);
}

TEST_F(BiosVideoScreen, CursorShapeGoesToDataAreaAndCrtcWithBitFiveHidingIt) {
  const pc::CrtController& crtc = pc::machine().ega.crtc;
  bios::setCursorShape(0x0607);
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0607);
  EXPECT_EQ(crtc.cursorStart, 0x06);
  EXPECT_EQ(crtc.cursorEnd, 0x07);
  EXPECT_FALSE(crtc.cursorDisabled());
  // The start line is the high byte, and 0x2B is 0x0B with bit five (0x20) set. The data area
  // keeps the word whole, so readCursor hands the hiding bit back.
  bios::setCursorShape(0x2B0C);
  EXPECT_TRUE(crtc.cursorDisabled());
  EXPECT_EQ(bios::readCursor(0).shape, 0x2B0C);
  bios::setCursorShape(0x0B0C);
  EXPECT_FALSE(crtc.cursorDisabled());
}

// --- pages
// ----------------------------------------------------------------------------------------

TEST_F(BiosVideoScreen, PageSelectMovesPageStartAndCrtcStart) {
  const pc::CrtController& crtc = pc::machine().ega.crtc;
  bios::selectPage(3);
  EXPECT_EQ(bda::activePage(), 3);
  EXPECT_EQ(bda::pageStart(), 3 * 0x1000);
  // The data area holds the page start in bytes and the CRTC holds it in words, so page 3 is
  // 0x3000 in one and 0x1800 in the other.
  EXPECT_EQ(crtc.startAddress(), 3 * 0x1000 / 2);
  bios::selectPage(8);  // 25-row text has eight pages: 0..7
  EXPECT_EQ(bda::activePage(), 3);
  bios::selectPage(7);
  EXPECT_EQ(bda::activePage(), 7);
  bios::selectPage(0);
  EXPECT_EQ(crtc.startAddress(), 0);
}

TEST(BiosVideoPages, GraphicsPagesStartInBytesAndNeedTheMemory) {
  pc::boot({});
  bios::setVideoMode(0x10);
  bios::selectPage(1);
  const pc::CrtController& crtc = pc::machine().ega.crtc;
  // A 640 by 350 screen needs 80 * 350 = 28000 bytes in each plane, and the pages lie 0x8000
  // apart. In graphics the CRTC start counts bytes, so it is not halved as it is in text.
  EXPECT_EQ(bda::pageStart(), 0x8000);
  EXPECT_EQ(crtc.startHigh, 0x80);
  EXPECT_EQ(crtc.startLow, 0x00);
  // Page 2 would start at 0x10000, past the 64 KB a plane can address, so the call leaves page 1
  // active.
  bios::selectPage(2);
  EXPECT_EQ(bda::activePage(), 1);

  // With less adapter memory the same mode has only page 0, so the page count depends on the
  // memory as well as on the mode.
  pc::MachineConfig small;
  small.adapter = pc::AdapterKind::Ega64;
  pc::boot(small);
  bios::setVideoMode(0x10);
  bios::selectPage(1);
  EXPECT_EQ(bda::activePage(), 0);
}

TEST(BiosVideoPages, FortyThreeRowScreensHaveFourPages) {
  pc::MachineConfig c;
  c.startupRows = 43;
  pc::boot(c);
  bios::selectPage(3);
  // A page of 43 rows takes 43 * 80 * 2 = 0x1AE0 bytes, and pages lie 0x1B00 apart. Four end at
  // 0x6C00, but a fifth would end at 0x8700, past the 32 KB text window.
  EXPECT_EQ(bda::pageStart(), 3 * 0x1B00);
  bios::selectPage(4);
  EXPECT_EQ(bda::activePage(), 3);
}

// --- scrolling
// --------------------------------------------------------------------------------------

struct ScrollCase {
  const char* name;
  bool up;
  // Zero means clear the whole rectangle; a count equal to its height or larger has the same
  // effect.
  std::uint8_t lines;
  std::vector<int> sourceRows;  // for rows 2..5: the row each came from, -1 for a blank
};

TEST_F(BiosVideoScreen, ScrollMovesRowsInsideTheRectangleOnly) {
  const ScrollCase cases[] = {
      {"up 1", true, 1, {3, 4, 5, -1}},
      {"up 3", true, 3, {5, -1, -1, -1}},
      {"up 4 (the height)", true, 4, {-1, -1, -1, -1}},
      {"up 9 (beyond the height)", true, 9, {-1, -1, -1, -1}},
      {"up 0 (clear)", true, 0, {-1, -1, -1, -1}},
      {"down 1", false, 1, {-1, 2, 3, 4}},
      {"down 2", false, 2, {-1, -1, 2, 3}},
      {"down 0 (clear)", false, 0, {-1, -1, -1, -1}},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The scroll of the case before has overwritten marks, so every case needs a fresh page.
    fillPage(0);
    // The arguments are the line count, the fill attribute, then top, left, bottom and right. The
    // corners are inclusive: rows 2..5 and columns 10..20.
    if (c.up) bios::scrollUp(c.lines, 0x1E, 2, 10, 5, 20);
    else bios::scrollDown(c.lines, 0x1E, 2, 10, 5, 20);
    for (int row = 2; row <= 5; ++row) {
      // For "up 3" row 2 must hold what row 5 held, and rows 3..5 must be blank, which here is a
      // space in the fill attribute, 0x1E20.
      const int source = c.sourceRows[row - 2];
      for (int column = 10; column <= 20; ++column)
        ASSERT_EQ(at(0, row, column), source < 0 ? 0x1E20 : markOf(source, column))
            << "row " << row << " column " << column;
      // The cells just outside each edge must keep their own marks, which catches a rectangle one
      // column or row too large.
      EXPECT_EQ(at(0, row, 9), markOf(row, 9));
      EXPECT_EQ(at(0, row, 21), markOf(row, 21));
    }
    EXPECT_EQ(at(0, 1, 15), markOf(1, 15));
    EXPECT_EQ(at(0, 6, 15), markOf(6, 15));
  }
}

TEST_F(BiosVideoScreen, ScrollCutsCornersToTheScreenAndRefusesInvertedRectangles) {
  fillPage(0);
  fillPage(1);
  // Corners of 0xFF are cut to row 24 and column 79. Without the cut the fill would run on into
  // the gap and page 1.
  bios::scrollUp(0, 0x70, 0, 0, 0xFF, 0xFF);
  EXPECT_EQ(at(0, 0, 0), 0x7020);
  EXPECT_EQ(at(0, 24, 79), 0x7020);
  // The 25 rows use 4000 of the 4096 bytes of a page, so offset 4000 is the first word behind the
  // text and still holds the blank from the boot.
  EXPECT_EQ(pc::readWord({pc::kColourTextSegment, 4000}), 0x0720) << "the gap after the page";
  EXPECT_EQ(at(1, 0, 0), markOf(0, 0)) << "the next page";

  fillPage(0);
  bios::scrollUp(0, 0x70, 5, 10, 4, 20);   // bottom above top
  bios::scrollDown(0, 0x70, 5, 10, 8, 9);  // right before left
  // Cutting the bottom row to 24 leaves it above the top row 30, so this rectangle is refused like
  // the inverted ones.
  bios::scrollUp(1, 0x70, 30, 0, 40, 79);  // wholly below the screen
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) ASSERT_EQ(at(0, row, column), markOf(row, column));
  // Refused calls are counted too: three upward scrolls and one downward.
  EXPECT_EQ(pc::machine().counters.video[0x06], 3u);
  EXPECT_EQ(pc::machine().counters.video[0x07], 1u);
}

TEST_F(BiosVideoScreen, ScrollWorksOnTheActivePage) {
  fillPage(0);
  fillPage(2);
  bios::selectPage(2);
  // The scroll calls take no page number and follow the active page, so page 2 moves while page 0
  // keeps its marks.
  bios::scrollUp(1, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(at(2, 0, 0), markOf(1, 0));
  EXPECT_EQ(at(2, 24, 0), 0x0720);
  EXPECT_EQ(at(0, 0, 0), markOf(0, 0));
}

TEST(BiosVideoGraphicsScroll, ScrollMovesCharacterCellsOfThePlanes) {
  pc::boot({});
  bios::setVideoMode(0x10);
  pc::Machine& m = pc::machine();
  // Character row r (14 scan lines) gets colour r mod 16 all over.
  for (int y = 0; y < 350; ++y)
    for (int p = 0; p < 4; ++p)
      for (int b = 0; b < 80; ++b)
        m.ega.planes[p][y * 80 + b] = ((y / 14) % 16 >> p) & 1 ? 0xFF : 0x00;

  // Columns 10..19 are eight pixels wide each, so the rectangle covers x from 80 to 159 over the
  // full height of 25 * 14 = 350 lines.
  bios::scrollUp(1, 0x75, 0, 10, 24, 19);  // fill colour: the low four bits, 5

  const auto pixel = [&](int x, int y) { return pc::ega::pixelAt(m.ega, 0, x, y); };
  EXPECT_EQ(pixel(80, 0), 1);
  EXPECT_EQ(pixel(80, 13), 1);
  EXPECT_EQ(pixel(159, 14), 2);
  // Row 23 receives row 24, whose colour was 24 mod 16 = 8; row 24 itself is filled with 5.
  EXPECT_EQ(pixel(80, 23 * 14), 24 % 16);
  EXPECT_EQ(pixel(80, 24 * 14), 5);
  EXPECT_EQ(pixel(159, 349), 5);
  EXPECT_EQ(pixel(79, 0), 0) << "left of the rectangle";
  EXPECT_EQ(pixel(160, 14), 1) << "right of the rectangle";
  EXPECT_EQ(m.ega.latches, (std::array<std::uint8_t, 4>{}))
      << "the BIOS does not go through the latches";

  // A count of zero clears graphics as it clears text, and two opposite corners show that the
  // whole screen is covered.
  bios::scrollDown(0, 0x03, 0, 0, 24, 79);
  EXPECT_EQ(pixel(0, 0), 3);
  EXPECT_EQ(pixel(639, 349), 3);
}

// --- reading a character
// -----------------------------------------------------------------------------

TEST_F(BiosVideoScreen, ReadCharAttrReadsAtThatPagesCursor) {
  // The low byte is the character and the high byte the attribute. Page 0 stays active throughout,
  // so the read from page 1 must use that page's memory and cursor.
  pc::writeWord(cell(0, 3, 4), 0x4F78);
  pc::writeWord(cell(1, 0, 79), 0x1E9B);
  bios::setCursorPosition(0, 3, 4);
  bios::setCursorPosition(1, 0, 79);
  bios::CharAttr ca = bios::readCharAttr(0);
  EXPECT_EQ(ca.character, 0x78);
  EXPECT_EQ(ca.attribute, 0x4F);
  ca = bios::readCharAttr(1);
  EXPECT_EQ(ca.character, 0x9B);
  EXPECT_EQ(ca.attribute, 0x1E);

  // In a graphics mode the read gives zeros for both fields. It still counts, and the mode change
  // does not reset the counter, hence three.
  bios::setVideoMode(0x10);
  ca = bios::readCharAttr(0);
  EXPECT_EQ(ca.character, 0);
  EXPECT_EQ(ca.attribute, 0);
  EXPECT_EQ(pc::machine().counters.video[0x08], 3u);
}

TEST(BiosVideoMonoText, MonochromeTextLivesAtB000) {
  pc::MachineConfig c;
  c.adapter = pc::AdapterKind::Mono;
  pc::boot(c);
  // Reading and scrolling must both pick the segment by adapter: the read finds the 0x41 stored
  // here, and the clear replaces the same word with 0x0720.
  pc::writeWord({pc::kMonoTextSegment, 0}, 0x7041);
  EXPECT_EQ(bios::readCharAttr(0).character, 0x41);
  bios::scrollUp(0, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(pc::readWord({pc::kMonoTextSegment, 0}), 0x0720);
}

// --- palette
// -------------------------------------------------------------------------------------------

TEST(BiosVideoPalette, PaletteRegistersAreSixBitsAndOnlyOnEgaClassAdapters) {
  pc::boot({});
  pc::AttributeController& attr = pc::machine().ega.attribute;
  bios::setPaletteRegister(3, 0xFF);
  EXPECT_EQ(attr.palette[3], 0x3F);
  // Register 0x11 is the overscan colour, masked to six bits like the others: 0x41 becomes 0x01.
  bios::setPaletteRegister(0x11, 0x41);
  EXPECT_EQ(attr.overscan, 0x01);
  const auto before = attr.palette;
  // Register 16 lies between the last palette register, 15, and overscan, 17, and must change
  // neither.
  bios::setPaletteRegister(16, 9);
  bios::setPaletteRegister(0xFF, 9);
  EXPECT_EQ(attr.palette, before);
  EXPECT_EQ(attr.overscan, 0x01);

  std::array<std::uint8_t, 17> all{};
  // Sixteen palette values come first and overscan last. The top two bits are masked off, so 0xC0
  // + i is stored as i, and the last byte, 0xD0, as 16.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(0xC0 + i);
  bios::setAllPaletteRegisters(all.data());
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(attr.palette[i], i);
  EXPECT_EQ(attr.overscan, 16);
  // A null table changes nothing but is still counted: four single calls and two table calls make
  // six.
  bios::setAllPaletteRegisters(nullptr);
  EXPECT_EQ(attr.overscan, 16);
  EXPECT_EQ(pc::machine().counters.video[0x10], 6u);

  pc::MachineConfig cga;
  cga.adapter = pc::AdapterKind::Cga;
  pc::boot(cga);
  // On this adapter both calls must leave the palette and overscan as the boot set them.
  const auto cgaBefore = pc::machine().ega.attribute.palette;
  bios::setPaletteRegister(1, 7);
  bios::setAllPaletteRegisters(all.data());
  EXPECT_EQ(pc::machine().ega.attribute.palette, cgaBefore);
  EXPECT_EQ(pc::machine().ega.attribute.overscan, 0);
}

// --- bell
// ----------------------------------------------------------------------------------------------

TEST(BiosVideoBell, TeletypeRingsOnlyForTheBellCharacter) {
  pc::boot({});
  bios::teletype(0x07, 0, 0);  // no host: nothing to tell
  testsupport::ScriptedHost host;
  pc::attachHost(&host);
  bios::teletype(0x07, 0, 0);
  bios::teletype('A', 0, 7);
  bios::teletype(0x0D, 0, 7);
  // Of the four teletype calls only the second rings the host: the first came before one was
  // attached, and the others are not the bell character.
  EXPECT_EQ(host.bells, 1);
  EXPECT_EQ(pc::readWord({pc::kColourTextSegment, 0}), 0x0720) << "nothing is written";
  EXPECT_EQ(pc::machine().counters.video[0x0E], 4u);
  // The host lives in this test, so it is detached before it goes out of scope and the machine is
  // not left pointing at it.
  pc::attachHost(nullptr);
}

}  // namespace
