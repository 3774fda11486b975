/*
 * Rendering starts in renderFrame, which picks one of two paths from the adapter's geometry. The
 * text path walks the page cell by cell: a character and attribute pair becomes a glyph and a
 * look, and fillRow writes each scan line. The graphics path gathers one bit from each plane into
 * a colour number and writes pixels in order. Both look up the palette registers once per frame
 * and size the buffer before writing through raw pointers, so the loops must cover exactly the
 * width and height set there.
 */
#include "frontend/render/frame.h"

#include "platform/memory.h"

namespace render {
namespace {

constexpr int kCellWidth = 8;
constexpr std::uint8_t kScanLineMask = 0x1F;  // CRTC 0Ah, 0Bh and 14h: bits 0..4 are a scan line

struct Palette {
  Rgb colours[16];
};

Palette paletteOf(const pc::EgaAdapter& adapter) {
  Palette p;
  for (int i = 0; i < 16; ++i) p.colours[i] = egaColour(adapter.attribute.palette[std::size_t(i)]);
  return p;
}

// The byte of text memory at `offset` within the displayed text segment (offsets wrap at 64 KiB,
// as the CPU's would).
std::uint8_t textByte(const pc::Hardware& machine, std::uint16_t segment, std::uint32_t offset) {
  // The cast does the wrapping: with a start address of 7FFFh the first cell lies at FFFEh, and
  // the next, at 10000h, is read from offset 0.
  const pc::FarPtr at{segment, static_cast<std::uint16_t>(offset)};
  return machine.memory.bytes[at.linear()];
}

void fillRow(std::uint8_t* pixel, std::uint8_t bits, Rgb foreground, Rgb background) {
  for (int x = 0; x < kCellWidth; ++x) {
    // Bit 7 is tested first, so bits of C0h give two foreground pixels and then six of background.
    const Rgb c = (bits & (0x80 >> x)) ? foreground : background;
    *pixel++ = c.r;
    *pixel++ = c.g;
    *pixel++ = c.b;
  }
}

CellLook cellLook(bool monochrome, std::uint8_t attribute, const Palette& palette) {
  return monochrome ? monoCellLook(attribute) : colourCellLook(attribute, palette.colours);
}

void renderText(const pc::Hardware& machine, const Fonts& fonts, Phase phase, Frame& out) {
  const pc::DisplayGeometry& g = machine.ega.geometry;
  const int columns = g.columns;
  const int rows = g.rows;
  const int cellHeight = g.charHeight;
  out.width = columns * kCellWidth;
  out.height = rows * cellHeight;
  // For 80 × 25 cells of 14 lines this is 640 × 350 × 3 = 672,000 bytes.
  out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);

  const std::uint16_t segment = g.monochrome ? pc::kMonoTextSegment : pc::kColourTextSegment;
  // The start address counts cells, and a cell takes two bytes, the character and then its
  // attribute, hence the doubling.
  const std::uint32_t pageStart = std::uint32_t(machine.ega.crtc.startAddress()) * 2;
  const Font& font = fonts.forCellHeight(cellHeight);
  const Palette palette = paletteOf(machine.ega);
  int underlineLine = machine.ega.crtc.underline & kScanLineMask;
  if (underlineLine >= cellHeight) underlineLine = cellHeight - 1;
  const std::size_t stride = std::size_t(out.width) * 3;

  const std::optional<CursorView> cursor =
      phase.cursorVisible ? visibleCursor(machine) : std::nullopt;

  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int cell = row * columns + column;
      const std::uint32_t offset = pageStart + std::uint32_t(cell) * 2;
      const std::uint8_t character = textByte(machine, segment, offset);
      const std::uint8_t attribute = textByte(machine, segment, offset + 1);
      const CellLook look = cellLook(g.monochrome, attribute, palette);
      const bool foregroundShown = !look.blink || phase.blinkVisible;
      const std::uint8_t* glyph = font.glyph(character);
      const bool cursorHere = cursor && cursor->cell == cell;

      // Row 2, column 5 of an 80-column page with 14-line cells starts at 28 × 1920 + 5 × 24 =
      // 53,880 bytes.
      std::uint8_t* top = out.rgb.data() + std::size_t(row * cellHeight) * stride +
                          std::size_t(column) * kCellWidth * 3;
      for (int line = 0; line < cellHeight; ++line) {
        // A font shorter than the cell leaves the remaining lines blank; without the test they
        // would show the top of the next character's glyph.
        std::uint8_t bits = line < font.height ? glyph[line] : 0;
        if (look.underline && line == underlineLine) bits = 0xFF;
        // The order of these overrides matters: the underline is set before this test and so
        // blinks with its character, while the cursor comes after it and shows even over a hidden
        // character.
        if (!foregroundShown) bits = 0;
        if (cursorHere && line >= cursor->firstLine && line <= cursor->lastLine) bits = 0xFF;
        fillRow(top + std::size_t(line) * stride, bits, look.foreground, look.background);
      }
    }
  }
}

// Mode 10h: each byte offset of the four planes holds eight pixels, bit 7 the leftmost, plane p
// giving bit p of the colour number (as ega::pixelAt reads them), 80 bytes a scan line from the
// CRTC start address, wrapping within the 64 KiB planes.
void renderGraphics(const pc::Hardware& machine, Frame& out) {
  const pc::DisplayGeometry& g = machine.ega.geometry;
  out.width = g.width;
  out.height = g.height;
  out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
  const Palette palette = paletteOf(machine.ega);
  const auto& planes = machine.ega.planes;
  const std::uint16_t start = machine.ega.crtc.startAddress();
  // The pixel pointer runs on from line to line without being reset, so the width must be a
  // multiple of 8 or the rows would drift.
  const int bytesPerLine = out.width / 8;
  std::uint8_t* pixel = out.rgb.data();
  for (int y = 0; y < out.height; ++y) {
    for (int column = 0; column < bytesPerLine; ++column) {
      const auto offset =
          static_cast<std::uint16_t>(start + std::uint32_t(y) * 80 + std::uint32_t(column));
      const std::uint8_t p0 = planes[0][offset], p1 = planes[1][offset], p2 = planes[2][offset],
                         p3 = planes[3][offset];
      for (int bit = 7; bit >= 0; --bit) {
        // With the current bit set in planes 0 and 2 only, the colour number is 1 + 4 = 5.
        const int colour = ((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 | ((p2 >> bit) & 1) << 2 |
                           ((p3 >> bit) & 1) << 3;
        const Rgb c = palette.colours[colour];
        *pixel++ = c.r;
        *pixel++ = c.g;
        *pixel++ = c.b;
      }
    }
  }
}

}  // namespace

std::optional<CursorView> visibleCursor(const pc::Hardware& machine) {
  const pc::DisplayGeometry& g = machine.ega.geometry;
  const pc::CrtController& crtc = machine.ega.crtc;
  if (g.graphics || crtc.cursorDisabled()) return std::nullopt;
  // The 16-bit difference handles both directions. A cursor just before the page, 07FFh against a
  // start of 0800h, becomes 65535 and fails the range check below; a page starting at FFF0h with
  // the cursor at 0005h gives cell 21.
  const int cell = std::uint16_t(crtc.cursorLocation() - crtc.startAddress());
  if (cell >= g.columns * g.rows) return std::nullopt;
  const int cellHeight = g.charHeight;
  const int first = crtc.cursorStart & kScanLineMask;
  int last = crtc.cursorEnd & kScanLineMask;
  // A first line after the last one draws from the first line to the bottom of the cell.
  if (first > last || last >= cellHeight) last = cellHeight - 1;
  if (first >= cellHeight) return std::nullopt;
  return CursorView{cell, first, last};
}

void renderFrame(const pc::Hardware& machine, const Fonts& fonts, Phase phase, Frame& out) {
  // The fonts and the blink phase affect only the text path.
  if (machine.ega.geometry.graphics) renderGraphics(machine, out);
  else renderText(machine, fonts, phase, out);
}

Frame renderFrame(const pc::Hardware& machine, const Fonts& fonts, Phase phase) {
  Frame frame;
  renderFrame(machine, fonts, phase, frame);
  return frame;
}

}  // namespace render
