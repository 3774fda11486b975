// Video BIOS mode sets, the 8 × 8 font and the adapter queries, per adapter kind.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

using pc::AdapterKind;

// Gives the SCOPED_TRACE and failure messages a readable adapter name. The switch has no default
// case, so a new AdapterKind needs its own line here or it is reported as "?".
const char* adapterName(AdapterKind a) {
  switch (a) {
    case AdapterKind::Ega: return "ega";
    case AdapterKind::Vga: return "vga";
    case AdapterKind::Ega64: return "ega64";
    case AdapterKind::Mono: return "mono";
    case AdapterKind::Cga: return "cga";
  }
  return "?";
}

// Sets just the adapter and the requested rows; the other settings keep MachineConfig's own
// defaults. 25 rows means no 8 × 8 font is asked for at start-up.
pc::MachineConfig config(AdapterKind adapter, int rows = 25) {
  pc::MachineConfig c;
  c.adapter = adapter;
  c.startupRows = rows;
  return c;
}

// A text cell read as one word: the character in the low byte, the attribute in the high byte.
// 0x0720 is thus a space (0x20) in attribute 7.
std::uint16_t textWord(std::uint16_t segment, std::uint16_t offset) {
  return pc::readWord({segment, offset});
}

// --- the start-up text screen of every adapter ---------------------------------------------------

struct BootCase {
  AdapterKind adapter;
  // What the configuration asks for; `rows` below is what the adapter ends up showing, which is
  // less where it cannot comply.
  int requestedRows;
  std::uint8_t mode;
  std::uint16_t rows;
  std::uint16_t charHeight;
  // Scan lines of the whole frame, which can exceed rows × charHeight: 43 rows of 8 lines use 344
  // of 350.
  std::uint16_t frameHeight;
  std::uint16_t pageSize;
  // Start line in the high byte and end line in the low byte, as in the data area.
  std::uint16_t cursorShape;
};

// Page sizes are the bytes of a screen rounded up to a multiple of 0x100: 80 × 25 × 2 = 0x0FA0
// gives 0x1000, 80 × 43 × 2 = 0x1AE0 gives 0x1B00, and 80 × 50 × 2 = 0x1F40 gives 0x2000.
constexpr BootCase kBootCases[] = {
    {AdapterKind::Ega, 25, 3, 25, 14, 350, 0x1000, 0x0B0C},
    {AdapterKind::Ega, 43, 3, 43, 8, 350, 0x1B00, 0x0607},
    {AdapterKind::Ega, 50, 3, 43, 8, 350, 0x1B00, 0x0607},  // an EGA cannot show 50 rows
    {AdapterKind::Ega64, 25, 3, 25, 14, 350, 0x1000, 0x0B0C},
    {AdapterKind::Ega64, 43, 3, 43, 8, 350, 0x1B00, 0x0607},
    {AdapterKind::Vga, 25, 3, 25, 16, 400, 0x1000, 0x0D0E},
    {AdapterKind::Vga, 43, 3, 43, 8, 350, 0x1B00, 0x0607},
    {AdapterKind::Vga, 50, 3, 50, 8, 400, 0x2000, 0x0607},
    {AdapterKind::Mono, 25, 7, 25, 14, 350, 0x1000, 0x0B0C},
    {AdapterKind::Mono, 43, 7, 43, 8, 350, 0x1B00, 0x0607},
    {AdapterKind::Cga, 25, 3, 25, 8, 200, 0x1000, 0x0607},
    {AdapterKind::Cga, 43, 3, 25, 8, 200, 0x1000,
     0x0607},  // no 8 × 8 font load without an EGA BIOS
};

// The same facts are held twice, in the BIOS data area and in the adapter's own geometry and CRTC
// registers. Both are checked, so a change that updates just one of them fails here.
TEST(BiosVideoBoot, StartUpTextModeOfEveryAdapter) {
  for (const BootCase& c : kBootCases) {
    SCOPED_TRACE(std::string(adapterName(c.adapter)) + " rows " + std::to_string(c.requestedRows));
    pc::boot(config(c.adapter, c.requestedRows));
    const pc::Machine& m = pc::machine();
    EXPECT_EQ(bda::videoMode(), c.mode);
    EXPECT_EQ(bda::columns(), 80);
    // The data area holds the number of the last row, so 43 rows are stored as 42.
    EXPECT_EQ(bda::rowsMinusOne(), c.rows - 1);
    EXPECT_EQ(bda::charHeight(), c.charHeight);
    EXPECT_EQ(bda::pageSize(), c.pageSize);
    EXPECT_EQ(bda::pageStart(), 0);
    EXPECT_EQ(bda::activePage(), 0);
    EXPECT_EQ(bda::readWord(bda::kCursorShape), c.cursorShape);
    EXPECT_EQ(bda::readWord(bda::kCrtcBase), c.mode == 7 ? 0x3B4 : 0x3D4);
    EXPECT_FALSE(m.ega.geometry.graphics);
    EXPECT_EQ(m.ega.geometry.monochrome, c.mode == 7);
    EXPECT_EQ(m.ega.geometry.rows, c.rows);
    EXPECT_EQ(m.ega.geometry.columns, 80);
    EXPECT_EQ(m.ega.geometry.charHeight, c.charHeight);
    EXPECT_EQ(m.ega.geometry.height, c.frameHeight);
    // The one shape word is split over two CRTC registers: 0x0B0C gives start 0x0B and end 0x0C.
    EXPECT_EQ(m.ega.crtc.cursorStart, c.cursorShape >> 8);
    EXPECT_EQ(m.ega.crtc.cursorEnd, c.cursorShape & 0xFF);
    EXPECT_EQ(m.ega.crtc.startAddress(), 0);
    EXPECT_EQ(m.ega.crtc.cursorLocation(), 0);
    const std::uint16_t segment = c.mode == 7 ? pc::kMonoTextSegment : pc::kColourTextSegment;
    EXPECT_EQ(textWord(segment, 0), 0x0720);
    // 0x7FFE is the last word of the 32 KB of text memory, so the blanking must reach beyond the
    // visible page.
    EXPECT_EQ(textWord(segment, 0x7FFE), 0x0720);
    // Boot's own BIOS calls are not counted as the program's.
    EXPECT_EQ(m.counters.video[0x00], 0u);
  }
}

// --- which modes each adapter accepts
// -------------------------------------------------------------

struct ModeCase {
  AdapterKind adapter;
  std::uint8_t mode;
  bool accepted;
};

// Mode 0x83 is mode 3 with bit 7 set; it is expected to be refused, not taken as mode 3.
constexpr ModeCase kModeCases[] = {
    {AdapterKind::Ega, 3, true},     {AdapterKind::Ega, 0x10, true},
    {AdapterKind::Ega, 7, false},    {AdapterKind::Ega, 0x12, false},
    {AdapterKind::Ega, 0x83, false}, {AdapterKind::Ega, 0, false},
    {AdapterKind::Ega64, 3, true},   {AdapterKind::Ega64, 0x10, true},
    {AdapterKind::Ega64, 7, false},  {AdapterKind::Vga, 3, true},
    {AdapterKind::Vga, 7, true},     {AdapterKind::Vga, 0x10, true},
    {AdapterKind::Vga, 0x13, false}, {AdapterKind::Mono, 7, true},
    {AdapterKind::Mono, 3, false},   {AdapterKind::Mono, 0x10, false},
    {AdapterKind::Cga, 3, true},     {AdapterKind::Cga, 0x10, false},
    {AdapterKind::Cga, 7, false},
};

TEST(BiosVideoMode, EachAdapterSetsOnlyTheModesItCanShow) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(std::string(adapterName(c.adapter)) + " mode " + std::to_string(c.mode));
    pc::boot(config(c.adapter));
    const std::uint8_t before = bda::videoMode();
    const std::uint16_t segment = before == 7 ? pc::kMonoTextSegment : pc::kColourTextSegment;
    // A marker no mode set would write: a refused mode must leave it in place. It goes to the
    // segment of the mode set at boot, since monochrome text lives elsewhere.
    pc::writeWord({segment, 0}, 0x1E41);
    bios::setVideoMode(c.mode);
    // The call is counted whether or not the mode is accepted. The count is exactly 1 because boot
    // starts it afresh for every case.
    EXPECT_EQ(pc::machine().counters.video[0x00], 1u);
    if (c.accepted) {
      EXPECT_EQ(bda::videoMode(), c.mode);
      EXPECT_EQ(pc::machine().ega.geometry.graphics, c.mode == 0x10);
    } else {
      EXPECT_EQ(bda::videoMode(), before);
      EXPECT_EQ(textWord(segment, 0), 0x1E41) << "a refused mode must leave the screen alone";
    }
  }
}

// Everything the mode set should reset is first given a value other than its default, so that no
// check below can pass merely because boot had left the right value.
TEST(BiosVideoMode, GraphicsModeSetClearsPlanesAndResetsAdapterAndDataArea) {
  pc::boot(config(AdapterKind::Ega));
  pc::Machine& m = pc::machine();
  for (auto& plane : m.ega.planes) plane.fill(0x5A);
  m.ega.attribute.palette.fill(9);
  m.ega.attribute.overscan = 4;
  // Each word output puts the register index in the low byte and the value in the high byte.
  // 0x0A05 therefore writes 0x0A to register 5: its low two bits give write mode 2, and bit 3
  // gives read mode 1.
  pc::outw(pc::kGraphicsIndexPort, 0x0F01);   // enable set/reset
  pc::outw(pc::kGraphicsIndexPort, 0x0A05);   // write mode 2, read mode 1
  pc::outw(pc::kGraphicsIndexPort, 0x3C08);   // bit mask
  pc::outw(pc::kSequencerIndexPort, 0x0302);  // map mask
  bios::selectPage(2);
  // Page 3 is not the active page, so the later check shows that the cursors of other pages are
  // reset too.
  bios::setCursorPosition(3, 7, 9);
  bios::setCursorShape(0x2000);

  bios::setVideoMode(0x10);

  for (const auto& plane : m.ega.planes) {
    EXPECT_EQ(plane[0], 0);
    EXPECT_EQ(plane[0xFFFF], 0);
  }
  // The default 16-colour palette: colour 6 maps to 20, which makes it brown, and colours 8 to 15
  // map to 56 to 63.
  const std::array<std::uint8_t, 16> kDefault{0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(m.ega.attribute.palette, kDefault);
  EXPECT_EQ(m.ega.attribute.overscan, 0);
  EXPECT_EQ(m.ega.graphics.enableSetReset, 0);
  EXPECT_EQ(m.ega.graphics.writeMode(), 0);
  EXPECT_EQ(m.ega.graphics.readMode(), 0);
  EXPECT_EQ(m.ega.graphics.bitMask, 0xFF);
  EXPECT_EQ(m.ega.sequencer.mapMask, 0x0F);
  EXPECT_EQ(bda::videoMode(), 0x10);
  // A page needs 640 × 350 / 8 = 28000 bytes in each plane, which fits in 0x8000.
  EXPECT_EQ(bda::pageSize(), 0x8000);
  // The text rows stay meaningful in graphics mode: 350 lines / 14 per character = 25 rows, stored
  // as 24.
  EXPECT_EQ(bda::rowsMinusOne(), 24);
  EXPECT_EQ(bda::charHeight(), 14);
  EXPECT_EQ(bda::activePage(), 0);
  EXPECT_EQ(bda::pageStart(), 0);
  EXPECT_EQ(bda::cursorPosition(3), 0);
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0B0C);
  EXPECT_EQ(m.ega.crtc.startAddress(), 0);
  EXPECT_TRUE(m.ega.geometry.graphics);
  EXPECT_EQ(m.ega.geometry.width, 640);
  EXPECT_EQ(m.ega.geometry.height, 350);
  EXPECT_EQ(m.ega.geometry.rows, 25);
}

TEST(BiosVideoMode, TextModeSetBlanksAllTextMemoryAndMonoLoadsItsPalette) {
  pc::boot(config(AdapterKind::Ega));
  // Offset 0x1234 lies past the first page (0x1000 bytes), so clearing just the visible screen
  // would leave this word behind.
  pc::writeWord({pc::kColourTextSegment, 0x1234}, 0x4F58);
  bios::setVideoMode(0x10);
  bios::setVideoMode(3);
  EXPECT_EQ(textWord(pc::kColourTextSegment, 0x1234), 0x0720);

  pc::boot(config(AdapterKind::Mono));
  const std::array<std::uint8_t, 16> kMono{0, 8, 8, 8, 8, 8, 8, 8, 16, 24, 24, 24, 24, 24, 24, 24};
  EXPECT_EQ(pc::machine().ega.attribute.palette, kMono);
  EXPECT_EQ(pc::machine().ega.crtc.underline, 0x0D);
}

TEST(BiosVideoMode, VgaMonochromeModeMovesTextAndCrtcAndReportsMonochromeOperation) {
  pc::boot(config(AdapterKind::Vga));
  bios::setVideoMode(7);
  EXPECT_TRUE(pc::machine().ega.geometry.monochrome);
  EXPECT_EQ(bda::readWord(bda::kCrtcBase), 0x3B4);
  EXPECT_EQ(textWord(pc::kMonoTextSegment, 0), 0x0720);
  EXPECT_EQ(bios::getEgaInformation().bh, 1);
  bios::setVideoMode(3);
  EXPECT_EQ(bios::getEgaInformation().bh, 0);
}

// Selections 0 and 1 stand for 200 and 350 lines, giving 25 rows of 8 or 14 lines; 3 is out of
// range and refused. The selection is only stored, so each check of the geometry needs a mode set
// first.
TEST(BiosVideoMode, VgaScanLineSelectionAppliesAtTheNextModeSet) {
  pc::boot(config(AdapterKind::Vga));
  ASSERT_TRUE(bios::selectScanLines(1));
  EXPECT_EQ(pc::machine().ega.geometry.charHeight, 16) << "takes effect at the next mode set";
  bios::setVideoMode(3);
  EXPECT_EQ(pc::machine().ega.geometry.charHeight, 14);
  EXPECT_EQ(pc::machine().ega.geometry.height, 350);
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0B0C);
  ASSERT_TRUE(bios::selectScanLines(0));
  bios::setVideoMode(3);
  EXPECT_EQ(pc::machine().ega.geometry.charHeight, 8);
  EXPECT_FALSE(bios::selectScanLines(3));

  for (AdapterKind other :
       {AdapterKind::Ega, AdapterKind::Ega64, AdapterKind::Mono, AdapterKind::Cga}) {
    pc::boot(config(other));
    EXPECT_FALSE(bios::selectScanLines(1)) << adapterName(other);
  }
}

// --- 8 × 8 font
// -------------------------------------------------------------------------------------

TEST(BiosVideoFont, EightByEightFontOnlyChangesEgaClassTextModes) {
  // In graphics mode the font load is counted as a call but leaves the rows and character height
  // alone.
  pc::boot(config(AdapterKind::Ega));
  bios::setVideoMode(0x10);
  bios::loadRom8x8Font(0);
  EXPECT_EQ(bda::rowsMinusOne(), 24);
  EXPECT_EQ(bda::charHeight(), 14);
  EXPECT_EQ(pc::machine().counters.video[0x11], 1u);

  pc::boot(config(AdapterKind::Cga));
  bios::loadRom8x8Font(0);
  EXPECT_EQ(pc::machine().ega.geometry.rows, 25);
  EXPECT_EQ(bda::readWord(bda::kCursorShape), 0x0607);
  EXPECT_EQ(bda::pageSize(), 0x1000);

  // Loading it twice changes nothing more; a mode set brings back 25 rows.
  pc::boot(config(AdapterKind::Ega, 43));
  bios::loadRom8x8Font(0);
  EXPECT_EQ(bda::rowsMinusOne(), 42);
  bios::setVideoMode(3);
  EXPECT_EQ(bda::rowsMinusOne(), 24);
  EXPECT_EQ(pc::machine().ega.geometry.rows, 25);
}

// The page number survives but its place moves, because pages grow from 0x1000 to 0x1B00 bytes.
// The data area counts in bytes and the CRTC in words, so page 2 is at 0x3600 in one and 0x1B00 in
// the other.
TEST(BiosVideoFont, FontLoadKeepsTheActivePageWhereTheModeStillHasIt) {
  pc::boot(config(AdapterKind::Ega));
  bios::selectPage(2);
  bios::loadRom8x8Font(0);
  EXPECT_EQ(bda::activePage(), 2);
  EXPECT_EQ(bda::pageStart(), 2 * 0x1B00);
  EXPECT_EQ(pc::machine().ega.crtc.startAddress(), 0x1B00);

  pc::boot(config(AdapterKind::Ega));
  // Page 6 exists with 25-row pages, of which eight fit in 0x8000 bytes; with 0x1B00-byte pages
  // the last is page 3, so the active page falls back to 0.
  bios::selectPage(6);
  bios::loadRom8x8Font(0);  // 43-row pages: only four fit in text memory
  EXPECT_EQ(bda::activePage(), 0);
  EXPECT_EQ(bda::pageStart(), 0);
}

// --- adapter queries
// ---------------------------------------------------------------------------------

struct QueryCase {
  AdapterKind adapter;
  bios::EgaInformation info;
  std::uint8_t combinationAl;
  std::uint8_t combinationBl;
};

// BL holds the memory size, 3 for 256 KB and 0 for 64 KB. The CGA row keeps 0x10, the subfunction
// number passed in BL, which is how a program recognises that no EGA BIOS answered. AL of 0x1A
// likewise marks the display combination call as supported, here on the VGA alone.
constexpr QueryCase kQueryCases[] = {
    {AdapterKind::Ega, {0, 3, 0, 9}, 0x00, 0x00},    {AdapterKind::Vga, {0, 3, 0, 9}, 0x1A, 0x08},
    {AdapterKind::Ega64, {0, 0, 0, 9}, 0x00, 0x00},  {AdapterKind::Mono, {1, 3, 0, 9}, 0x00, 0x00},
    {AdapterKind::Cga, {0, 0x10, 0, 0}, 0x00, 0x00},
};

TEST(BiosVideoQuery, EgaInformationAndDisplayCombinationPerAdapter) {
  for (const QueryCase& c : kQueryCases) {
    SCOPED_TRACE(adapterName(c.adapter));
    pc::boot(config(c.adapter));
    const bios::EgaInformation info = bios::getEgaInformation();
    EXPECT_EQ(info.bh, c.info.bh);
    EXPECT_EQ(info.bl, c.info.bl);
    EXPECT_EQ(info.ch, c.info.ch);
    EXPECT_EQ(info.cl, c.info.cl);
    const bios::DisplayCombination dcc = bios::readDisplayCombination();
    EXPECT_EQ(dcc.al, c.combinationAl);
    EXPECT_EQ(dcc.bl, c.combinationBl);
    EXPECT_EQ(dcc.bh, 0);
    // Both queries are counted even on adapters that do not support them.
    EXPECT_EQ(pc::machine().counters.video[0x12], 1u);
    EXPECT_EQ(pc::machine().counters.video[0x1A], 1u);
  }
}

TEST(BiosVideoQuery, VideoStateReportsModeColumnsAndActivePage) {
  pc::boot(config(AdapterKind::Ega));
  bios::selectPage(3);
  bios::VideoState state = bios::getVideoState();
  EXPECT_EQ(state.mode, 3);
  EXPECT_EQ(state.columns, 80);
  EXPECT_EQ(state.page, 3);
  // The mode set also returns to page 0, so the second query must differ from the first in page as
  // well as mode.
  bios::setVideoMode(0x10);
  state = bios::getVideoState();
  EXPECT_EQ(state.mode, 0x10);
  EXPECT_EQ(state.page, 0);
  EXPECT_EQ(pc::machine().counters.video[0x0F], 2u);
}

}  // namespace
