// Booting the machine and reading its text screen as the frontends show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace {

// What a boot must leave in the BIOS data area for one adapter; the fields are the values expected
// at the addresses given beside them.
struct BootDataCase {
  pc::AdapterKind adapter;
  std::uint8_t egaInfo;    // 40:87h
  std::uint16_t crtcBase;  // 40:63h
};

TEST(MachineBoot, FillsTheDataAreaForEachAdapter) {
  // Only the monochrome adapter has its CRTC at 3B4h; the four colour ones use 3D4h.
  const BootDataCase cases[] = {
      {pc::AdapterKind::Ega, 0x60, 0x3D4},   {pc::AdapterKind::Vga, 0x60, 0x3D4},
      {pc::AdapterKind::Ega64, 0x00, 0x3D4}, {pc::AdapterKind::Mono, 0x62, 0x3B4},
      {pc::AdapterKind::Cga, 0x00, 0x3D4},
  };
  for (const BootDataCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    pc::MachineConfig config;
    config.adapter = c.adapter;
    pc::boot(config);
    EXPECT_EQ(bda::readByte(bda::kEgaInfo), c.egaInfo);
    EXPECT_EQ(bda::readWord(bda::kCrtcBase), c.crtcBase);
    // Head and tail both at the start of the buffer mean an empty ring. The end pointer lies 32
    // bytes on, past the last of sixteen words.
    EXPECT_EQ(bda::readWord(bda::kKeyboardHead), bda::kKeyboardBuffer);
    EXPECT_EQ(bda::readWord(bda::kKeyboardTail), bda::kKeyboardBuffer);
    EXPECT_EQ(bda::readWord(bda::kKeyboardBufferStart), bda::kKeyboardBuffer);
    EXPECT_EQ(bda::readWord(bda::kKeyboardBufferEnd), bda::kKeyboardBuffer + 32);
    EXPECT_EQ(bda::cursorPosition(0), 0);
    EXPECT_FALSE(bda::scrollLock());
  }
}

TEST(MachineBoot, ABootReplacesTheWholeMachine) {
  pc::boot({});
  // The host, the text screen, ordinary memory, the video mode and a call counter are all changed
  // first, so each check after the second boot would fail if that part were carried over.
  pc::HostEvents host;
  pc::attachHost(&host);
  pc::writeWord({pc::kColourTextSegment, 0}, 0x1E41);
  pc::writeByte({0x1000, 0}, 0x55);
  bios::setVideoMode(0x10);
  pc::MachineConfig config;
  config.memoryKB = 100;
  pc::boot(config);
  const pc::Machine& m = pc::machine();
  EXPECT_EQ(m.host, nullptr);
  // The configured size is in units of 1024 bytes: 100 KB gives a limit of 102400.
  EXPECT_EQ(m.budget.limitBytes, 100u * 1024);
  EXPECT_EQ(m.counters.video[0x00], 0u);
  EXPECT_EQ(bda::videoMode(), 3);
  EXPECT_EQ(pc::readByte({0x1000, 0}), 0);
  // A cleared text cell is a blank, 20h, with the normal attribute 07h in its high byte.
  EXPECT_EQ(pc::readWord({pc::kColourTextSegment, 0}), 0x0720);
}

// --- the text screen as shown
// ---------------------------------------------------------------------

void putCells(std::uint16_t segment, std::uint16_t offset,
              const std::vector<std::uint16_t>& cells) {
  // Each cell is a word with the character in the low byte and the attribute in the high byte, so
  // cell i lies 2 * i bytes after the first.
  for (std::size_t i = 0; i < cells.size(); ++i)
    pc::writeWord({segment, static_cast<std::uint16_t>(offset + 2 * i)}, cells[i]);
}

TEST(MachineScreen, TextRowsShowThePcGlyphsInUtf8) {
  pc::boot({});
  // Codes below 20h must appear as glyphs and not as control characters: 01h is the face and 19h
  // the arrow. 9Bh gives ø as in code page 865, where code page 437 has a cent sign, and 00h shows
  // as a blank.
  putCells(pc::kColourTextSegment, 0,
           {0x1F00, 0x0701, 0x077F, 0x079B, 0x0741, 0x0786, 0x07C9, 0x07FF, 0x0720, 0xAB19});
  const std::vector<std::string> text = pc::textRows();
  ASSERT_EQ(text.size(), 25u);
  // The length is in UTF-8 bytes, not cells: the ten glyphs take 1, 3, 3, 2, 1, 2, 3, 2, 1 and 3
  // bytes, 21 in all.
  EXPECT_EQ(text[0].substr(0, 21), " ☺⌂øAå╔\u00A0 ↓");
  EXPECT_EQ(text[1], std::string(80, ' '));
  const std::vector<std::string> attributes = pc::attributeRows();
  ASSERT_EQ(attributes.size(), 25u);
  // Two hexadecimal digits for each of the 80 cells; the first cell's 1Fh and the tenth's ABh mark
  // both ends of the part compared below.
  ASSERT_EQ(attributes[0].size(), 160u);
  EXPECT_EQ(attributes[0].substr(0, 20), "1f0707070707070707ab");
}

TEST(MachineScreen, TextRowsFollowTheDisplayedPageAndTheRowCount) {
  pc::boot({});
  // Page 1 starts at 1000h, a little past the 4000 bytes that 25 rows of 80 cells take.
  putCells(pc::kColourTextSegment, 0x1000, {0x0750});
  bios::selectPage(1);
  EXPECT_EQ(pc::textRows()[0].substr(0, 1), "P");

  pc::MachineConfig tall;
  tall.startupRows = 43;
  pc::boot(tall);
  // A row takes 160 bytes, so this is the first cell of row 42, the last of 43.
  putCells(pc::kColourTextSegment, 42 * 160, {0x0751});
  const std::vector<std::string> text = pc::textRows();
  ASSERT_EQ(text.size(), 43u);
  EXPECT_EQ(text[42].substr(0, 1), "Q");
  EXPECT_EQ(pc::attributeRows().size(), 43u);

  pc::MachineConfig mono;
  mono.adapter = pc::AdapterKind::Mono;
  pc::boot(mono);
  putCells(pc::kMonoTextSegment, 0, {0x7052});
  EXPECT_EQ(pc::textRows()[0].substr(0, 1), "R");
  EXPECT_EQ(pc::attributeRows()[0].substr(0, 2), "70");

  pc::boot({});
  // In a graphics mode there are no character cells to show, so both functions return no rows at
  // all instead of blank ones.
  bios::setVideoMode(0x10);
  EXPECT_TRUE(pc::textRows().empty());
  EXPECT_TRUE(pc::attributeRows().empty());
}

TEST(MachineFinish, WritesTheNonBlankRowsOfTheFinalScreen) {
  pc::boot({});
  // The cells go to rows 1 and 3, with blank rows around and between them, so that the output
  // shows which rows are left out.
  putCells(pc::kColourTextSegment, 160, {0x0746, 0x0765, 0x0769, 0x076C, 0x0720, 0x0791});
  putCells(pc::kColourTextSegment, 3 * 160, {0x0720, 0x0778});
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // The exit code passes through unchanged.
  EXPECT_EQ(pc::finish(255, out), 255);
  std::rewind(out);
  char buffer[256] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  std::fclose(out);
  // Row 2 leaves no empty line behind. The blank before the x stays, while those after the last
  // character of a row are cut.
  EXPECT_EQ(std::string(buffer, n), "Feil æ\n x\n");
}

}  // namespace
