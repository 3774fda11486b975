// The video BIOS (INT 10h) of the virtual PC: mode sets, cursor, pages, scrolling, palette, the
// 8 × 8 font and the adapter queries, for the adapter kind the machine was booted with.
#include "platform/bios_video.h"

#include <algorithm>
#include <array>

#include "platform/adapter_facts.h"
#include "platform/bios_data_area.h"
#include "platform/diagnostics.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace bios {
namespace {

using pc::kColourTextMode;
using pc::kGraphicsMode;
using pc::kMonoTextMode;

constexpr std::uint16_t kColumns = 80;
constexpr std::uint16_t kBlankCell = 0x0720;          // a blank in attribute 07h
constexpr std::uint32_t kTextMemoryBytes = 0x8000;    // text memory cleared by a mode set
constexpr std::uint16_t kGraphicsPageBytes = 0x8000;  // one mode-10h page in each plane
constexpr std::uint16_t kBytesPerScanLine = 80;
constexpr std::uint8_t kFontCursorShapeStart = 0x06;  // cursor of 8-line cells: lines 6..7
constexpr std::uint8_t kFontCursorShapeEnd = 0x07;

constexpr std::array<std::uint8_t, 16> kColourPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};
constexpr std::array<std::uint8_t, 16> kMonoPalette{0,  8,  8,  8,  8,  8,  8,  8,
                                                    16, 24, 24, 24, 24, 24, 24, 24};

pc::Machine& countCall(std::uint8_t ah) {
  pc::Machine& m = pc::machine();
  ++m.counters.video[ah];
  return m;
}

const pc::AdapterFacts& factsOf(const pc::Hardware& hw) { return pc::adapterFacts(hw.adapter); }

// Scan lines of a VGA text mode, from the selection kept in 40:89h.
std::uint16_t vgaTextScanLines(const pc::Hardware& hw) {
  const std::uint8_t flags = bda::readByte(hw, bda::kVgaFlags);
  if (flags & bda::kVga200LinesBit) return 200;
  if (flags & bda::kVga400LinesBit) return 400;
  return 350;
}

// Text modes fill the adapter's scan lines with 25 rows of cells; mode 10h has 350 lines of
// 14-line cells on every adapter that shows it.
pc::DisplayGeometry layoutFor(const pc::Hardware& hw, std::uint8_t mode) {
  const pc::AdapterFacts& adapter = factsOf(hw);
  pc::DisplayGeometry g;
  g.graphics = mode == kGraphicsMode;
  g.monochrome = mode == kMonoTextMode;
  g.columns = kColumns;
  g.rows = 25;
  g.width = 640;
  if (g.graphics) g.height = 350;
  else g.height = adapter.selectableScanLines ? vgaTextScanLines(hw) : adapter.textScanLines;
  g.charHeight = static_cast<std::uint16_t>(g.height / g.rows);
  return g;
}

// The cursor a mode set gives: the two lines above the bottom line of a 14- or 16-line cell, the
// two bottom lines of an 8-line cell.
std::uint16_t defaultCursorShape(std::uint16_t charHeight) {
  if (charHeight >= 14) return static_cast<std::uint16_t>((charHeight - 3) << 8 | (charHeight - 2));
  return static_cast<std::uint16_t>((charHeight - 2) << 8 | (charHeight - 1));
}

// Bytes of one display page: text pages are rounded up to whole 256-byte blocks.
std::uint16_t pageSizeFor(const pc::DisplayGeometry& g) {
  if (g.graphics) return kGraphicsPageBytes;
  const std::uint32_t bytes = std::uint32_t(g.rows) * g.columns * 2;
  return static_cast<std::uint16_t>((bytes + 0xFF) & ~0xFFu);
}

// Display pages the current mode offers.
std::uint8_t pageCount(const pc::Hardware& hw) {
  const pc::DisplayGeometry& g = hw.ega.geometry;
  if (g.graphics) return factsOf(hw).graphicsPages;
  const std::uint32_t pages =
      factsOf(hw).textMemoryBytes / std::max<std::uint16_t>(bda::pageSize(hw), 1);
  return static_cast<std::uint8_t>(std::clamp<std::uint32_t>(pages, 1, 8));
}

std::uint16_t textSegment(const pc::DisplayGeometry& g) {
  return g.monochrome ? pc::kMonoTextSegment : pc::kColourTextSegment;
}

std::uint16_t cursorPositionOffset(std::uint8_t page) {
  return static_cast<std::uint16_t>(bda::kCursorPositions + 2 * page);
}

// Stores the cursor shape in 40:60h and the CRTC: start line (bit 5: off) and end line.
void programCursorShape(pc::Hardware& hw, std::uint16_t cx) {
  bda::writeWord(hw, bda::kCursorShape, cx);
  hw.ega.crtc.cursorStart = static_cast<std::uint8_t>((cx >> 8) & 0x3F);
  hw.ega.crtc.cursorEnd = static_cast<std::uint8_t>(cx & 0x1F);
}

// Points the CRTC's cursor location at the active page's cursor (text modes only: the graphics
// mode shows no hardware cursor).
void programCursorLocation(pc::Hardware& hw) {
  if (hw.ega.geometry.graphics) return;
  const std::uint16_t position = bda::cursorPosition(hw, bda::activePage(hw));
  const std::uint16_t row = position >> 8;
  const std::uint16_t column = position & 0xFF;
  const auto location =
      static_cast<std::uint16_t>(bda::pageStart(hw) / 2 + row * hw.ega.geometry.columns + column);
  hw.ega.crtc.cursorHigh = static_cast<std::uint8_t>(location >> 8);
  hw.ega.crtc.cursorLow = static_cast<std::uint8_t>(location & 0xFF);
}

// Points the CRTC's start address at the active page: in cells in text modes, in bytes in 10h.
void programStartAddress(pc::Hardware& hw) {
  const std::uint16_t start =
      hw.ega.geometry.graphics ? bda::pageStart(hw) : bda::pageStart(hw) / 2;
  hw.ega.crtc.startHigh = static_cast<std::uint8_t>(start >> 8);
  hw.ega.crtc.startLow = static_cast<std::uint8_t>(start & 0xFF);
}

// Makes `page` the displayed one: data area, start address, cursor location.
void showPage(pc::Hardware& hw, std::uint8_t page) {
  bda::writeByte(hw, bda::kActivePage, page);
  bda::writeWord(hw, bda::kPageStart, static_cast<std::uint16_t>(page * bda::pageSize(hw)));
  programStartAddress(hw);
  programCursorLocation(hw);
}

void clearDisplayMemory(pc::Hardware& hw) {
  if (hw.ega.geometry.graphics) {
    for (auto& plane : hw.ega.planes) plane.fill(0);
    return;
  }
  const std::uint32_t base = std::uint32_t(textSegment(hw.ega.geometry)) << 4;
  TROLLDYP_ASSERT(base + kTextMemoryBytes <= pc::kMemorySize, "text memory inside the image");
  for (std::uint32_t i = 0; i < kTextMemoryBytes; i += 2) {
    hw.memory.bytes[base + i] = kBlankCell & 0xFF;
    hw.memory.bytes[base + i + 1] = kBlankCell >> 8;
  }
}

// --- scrolling ----------------------------------------------------------------------------------

struct Rect {
  int top, left, bottom, right;
};

// One character row of the active page, between two columns: text cells, or in mode 10h the
// character cell's scan lines in all four planes.
void copyTextRow(pc::Hardware& hw, int from, int to, const Rect& r) {
  const pc::FarPtr page{textSegment(hw.ega.geometry), bda::pageStart(hw)};
  const int columns = hw.ega.geometry.columns;
  for (int c = r.left; c <= r.right; ++c) {
    const auto source = static_cast<std::uint32_t>((from * columns + c) * 2);
    const auto target = static_cast<std::uint32_t>((to * columns + c) * 2);
    pc::writeWord(hw, page + target, pc::readWord(hw, page + source));
  }
}

void blankTextRow(pc::Hardware& hw, int row, const Rect& r, std::uint8_t attribute) {
  const pc::FarPtr page{textSegment(hw.ega.geometry), bda::pageStart(hw)};
  const int columns = hw.ega.geometry.columns;
  const auto cell = static_cast<std::uint16_t>(attribute << 8 | ' ');
  for (int c = r.left; c <= r.right; ++c)
    pc::writeWord(hw, page + static_cast<std::uint32_t>((row * columns + c) * 2), cell);
}

std::uint16_t planeOffset(const pc::Hardware& hw, int row, int line, int column) {
  const int scanLine = row * hw.ega.geometry.charHeight + line;
  return static_cast<std::uint16_t>(bda::pageStart(hw) + scanLine * kBytesPerScanLine + column);
}

void copyPlaneRow(pc::Hardware& hw, int from, int to, const Rect& r) {
  for (auto& plane : hw.ega.planes)
    for (int line = 0; line < hw.ega.geometry.charHeight; ++line)
      for (int c = r.left; c <= r.right; ++c)
        plane[planeOffset(hw, to, line, c)] = plane[planeOffset(hw, from, line, c)];
}

void blankPlaneRow(pc::Hardware& hw, int row, const Rect& r, std::uint8_t colour) {
  for (int p = 0; p < 4; ++p) {
    const std::uint8_t fill = (colour >> p) & 1 ? 0xFF : 0x00;
    for (int line = 0; line < hw.ega.geometry.charHeight; ++line)
      for (int c = r.left; c <= r.right; ++c)
        hw.ega.planes[p][planeOffset(hw, row, line, c)] = fill;
  }
}

void scroll(pc::Hardware& hw, bool up, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
            std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  const pc::DisplayGeometry& g = hw.ega.geometry;
  const Rect r{top, left, std::min<int>(bottom, g.rows - 1), std::min<int>(right, g.columns - 1)};
  if (r.right < r.left || r.bottom < r.top) return;
  const int height = r.bottom - r.top + 1;
  const int shift = (lines == 0 || lines > height) ? height : lines;
  for (int i = 0; i < height; ++i) {
    const int row = up ? r.top + i : r.bottom - i;
    const int source = up ? row + shift : row - shift;
    const bool moved = up ? source <= r.bottom : source >= r.top;
    if (g.graphics) {
      if (moved) copyPlaneRow(hw, source, row, r);
      else blankPlaneRow(hw, row, r, attribute & 0x0F);
    } else {
      if (moved) copyTextRow(hw, source, row, r);
      else blankTextRow(hw, row, r, attribute);
    }
  }
}

}  // namespace

// INT 10h AH=00h: set video mode.
void setVideoMode(std::uint8_t mode) {
  pc::Machine& m = countCall(0x00);
  if (!factsOf(m).showsMode(mode)) {
    TROLLDYP_LOG(pc::kLogInt,
                 "INT 10h AH=00h AL=%02Xh: a mode the %s adapter does not provide; "
                 "nothing changes",
                 mode, factsOf(m).name);
    return;
  }
  pc::EgaAdapter& ega = m.ega;
  ega.geometry = layoutFor(m, mode);
  const pc::DisplayGeometry& g = ega.geometry;

  bda::writeByte(m, bda::kVideoMode, mode);
  bda::writeWord(m, bda::kColumns, g.columns);
  bda::writeWord(m, bda::kPageSize, pageSizeFor(g));
  bda::writeWord(m, bda::kPageStart, 0);
  for (std::uint8_t page = 0; page < 8; ++page) bda::writeWord(m, cursorPositionOffset(page), 0);
  bda::writeByte(m, bda::kActivePage, 0);
  bda::writeWord(m, bda::kCrtcBase, g.monochrome ? pc::kMonoCrtcIndexPort : pc::kCrtcIndexPort);
  bda::writeByte(m, bda::kRowsMinusOne, static_cast<std::uint8_t>(g.rows - 1));
  bda::writeWord(m, bda::kCharHeight, g.charHeight);

  clearDisplayMemory(m);
  ega.latches = {};
  ega.attribute.palette = g.monochrome ? kMonoPalette : kColourPalette;
  ega.attribute.overscan = 0;
  pc::ega::resetRegisters(ega);
  ega.crtc.startHigh = ega.crtc.startLow = 0;
  ega.crtc.cursorHigh = ega.crtc.cursorLow = 0;
  ega.crtc.underline = g.monochrome ? 0x0D : 0x1F;
  programCursorShape(m, defaultCursorShape(g.charHeight));
}

// INT 10h AH=01h: set cursor shape.
void setCursorShape(std::uint16_t cx) { programCursorShape(countCall(0x01), cx); }

// INT 10h AH=02h: set cursor position. Pages beyond the eight the data area keeps are ignored.
void setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  pc::Machine& m = countCall(0x02);
  if (page > 7) return;
  bda::writeWord(m, cursorPositionOffset(page), static_cast<std::uint16_t>(row << 8 | column));
  if (page == bda::activePage(m)) programCursorLocation(m);
}

// INT 10h AH=03h: read cursor position and shape. A page beyond the eight answers (0, 0).
CursorState readCursor(std::uint8_t page) {
  const pc::Machine& m = countCall(0x03);
  CursorState state;
  state.shape = bda::readWord(m, bda::kCursorShape);
  if (page > 7) return state;
  const std::uint16_t position = bda::cursorPosition(m, page);
  state.row = static_cast<std::uint8_t>(position >> 8);
  state.column = static_cast<std::uint8_t>(position & 0xFF);
  return state;
}

// INT 10h AH=05h: select active display page. A page the mode does not have changes nothing.
void selectPage(std::uint8_t page) {
  pc::Machine& m = countCall(0x05);
  if (page >= pageCount(m)) return;
  showPage(m, page);
}

// INT 10h AH=06h: scroll up window.
void scrollUp(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
              std::uint8_t bottom, std::uint8_t right) {
  scroll(countCall(0x06), true, lines, attribute, top, left, bottom, right);
}

// INT 10h AH=07h: scroll down window.
void scrollDown(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right) {
  scroll(countCall(0x07), false, lines, attribute, top, left, bottom, right);
}

// INT 10h AH=08h: read character and attribute at the cursor of a page.
CharAttr readCharAttr(std::uint8_t page) {
  pc::Machine& m = countCall(0x08);
  if (m.ega.geometry.graphics || page > 7) return {};
  const std::uint16_t position = bda::cursorPosition(m, page);
  const int row = position >> 8;
  const int column = position & 0xFF;
  const pc::FarPtr cell =
      pc::FarPtr{textSegment(m.ega.geometry), static_cast<std::uint16_t>(page * bda::pageSize(m))} +
      static_cast<std::uint32_t>((row * m.ega.geometry.columns + column) * 2);
  const std::uint16_t word = pc::readWord(m, cell);
  return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// INT 10h AH=0Eh: teletype output (the bell only).
void teletype(std::uint8_t character, std::uint8_t page, std::uint8_t colour) {
  (void)page;
  (void)colour;
  pc::Machine& m = countCall(0x0E);
  if (character != 0x07) {
    TROLLDYP_LOG(pc::kLogInt,
                 "INT 10h AH=0Eh AL=%02Xh: teletype output other than the bell is "
                 "not provided; ignored",
                 character);
    return;
  }
  if (m.host) m.host->bell();
}

// INT 10h AH=0Fh: get current video state.
VideoState getVideoState() {
  const pc::Machine& m = countCall(0x0F);
  return {bda::readByte(m, bda::kVideoMode),
          static_cast<std::uint8_t>(bda::readWord(m, bda::kColumns)), bda::activePage(m)};
}

// INT 10h AX=1000h: set one palette register. Register 11h is the overscan register, as on the
// attribute controller; other numbers above 0Fh are ignored.
void setPaletteRegister(std::uint8_t index, std::uint8_t value) {
  pc::Machine& m = countCall(0x10);
  if (!factsOf(m).egaBios) {
    TROLLDYP_LOG(pc::kLogInt, "INT 10h AX=1000h: not provided without an EGA BIOS (%s); ignored",
                 factsOf(m).name);
    return;
  }
  const auto colour = static_cast<std::uint8_t>(value & 0x3F);
  if (index < 16) m.ega.attribute.palette[index] = colour;
  else if (index == 0x11) m.ega.attribute.overscan = colour;
  else
    TROLLDYP_LOG(pc::kLogInt, "INT 10h AX=1000h BL=%02Xh: no such palette register; ignored",
                 index);
}

// INT 10h AX=1002h: set all palette registers and the overscan register.
void setAllPaletteRegisters(const std::uint8_t* registers17) {
  pc::Machine& m = countCall(0x10);
  if (!factsOf(m).egaBios) {
    TROLLDYP_LOG(pc::kLogInt, "INT 10h AX=1002h: not provided without an EGA BIOS (%s); ignored",
                 factsOf(m).name);
    return;
  }
  if (registers17 == nullptr) return;
  for (std::size_t i = 0; i < 16; ++i) m.ega.attribute.palette[i] = registers17[i] & 0x3F;
  m.ega.attribute.overscan = registers17[16] & 0x3F;
}

// INT 10h AX=1112h: load the ROM 8 × 8 font and recalculate the text screen. The block number
// does not matter here: the font is what every block of the character generator shows.
void loadRom8x8Font(std::uint8_t block) {
  (void)block;
  pc::Machine& m = countCall(0x11);
  pc::DisplayGeometry& g = m.ega.geometry;
  if (!factsOf(m).egaBios || g.graphics) {
    TROLLDYP_LOG(pc::kLogInt,
                 "INT 10h AX=1112h: provided in the text modes of an EGA BIOS only "
                 "(%s, mode %02Xh); ignored",
                 factsOf(m).name, bda::readByte(m, bda::kVideoMode));
    return;
  }
  g.charHeight = 8;
  g.rows = static_cast<std::uint16_t>(g.height / g.charHeight);
  bda::writeByte(m, bda::kRowsMinusOne, static_cast<std::uint8_t>(g.rows - 1));
  bda::writeWord(m, bda::kCharHeight, g.charHeight);
  bda::writeWord(m, bda::kPageSize, pageSizeFor(g));
  programCursorShape(m, kFontCursorShapeStart << 8 | kFontCursorShapeEnd);
  // Pages are larger now: the active page stays if the mode still has it, its start moves.
  const std::uint8_t page = bda::activePage(m);
  showPage(m, page < pageCount(m) ? page : 0);
}

// INT 10h AH=12h BL=10h: return EGA information.
EgaInformation getEgaInformation() {
  pc::Machine& m = countCall(0x12);
  EgaInformation info;
  const pc::AdapterFacts& facts = factsOf(m);
  if (!facts.egaBios) {
    TROLLDYP_LOG(pc::kLogInt,
                 "INT 10h AH=12h BL=10h: not provided without an EGA BIOS (%s); "
                 "registers unchanged",
                 facts.name);
    info.bl = 0x10;  // no EGA BIOS: BL comes back as it went in
    return info;
  }
  info.bl = facts.memoryCode;
  info.bh = m.ega.geometry.monochrome ? 1 : 0;
  info.ch = 0;
  info.cl = facts.egaSwitches;
  return info;
}

// INT 10h AH=12h BL=30h: select vertical resolution for text modes.
bool selectScanLines(std::uint8_t code) {
  pc::Machine& m = countCall(0x12);
  if (!factsOf(m).selectableScanLines || code > 2) {
    TROLLDYP_LOG(pc::kLogInt,
                 "INT 10h AH=12h BL=30h AL=%02Xh: provided by a VGA BIOS for AL 0..2 "
                 "only (%s); nothing changes",
                 code, factsOf(m).name);
    return false;
  }
  static constexpr std::array<std::uint8_t, 3> kFlags{bda::kVga200LinesBit, 0,
                                                      bda::kVga400LinesBit};
  const std::uint8_t others =
      bda::readByte(m, bda::kVgaFlags) & ~(bda::kVga200LinesBit | bda::kVga400LinesBit);
  bda::writeByte(m, bda::kVgaFlags, static_cast<std::uint8_t>(others | kFlags[code]));
  return true;
}

// INT 10h AX=1A00h: read display combination code.
DisplayCombination readDisplayCombination() {
  pc::Machine& m = countCall(0x1A);
  const pc::DisplayCombinationAnswer& answer = factsOf(m).displayCombination;
  if (answer.al == 0)
    TROLLDYP_LOG(pc::kLogInt, "INT 10h AX=1A00h: not provided by this BIOS (%s); AL stays 00h",
                 factsOf(m).name);
  return {answer.al, answer.bl, answer.bh};
}

}  // namespace bios
