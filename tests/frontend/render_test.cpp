/*
 * Plants cells, pixels and register values in the emulated machine, renders a frame and compares
 * its pixels with the colours expected. The machine is shared state reached through pc::machine(),
 * so the tests that render boot it first, in a fixture's SetUp or in their own loop. Text tests
 * write cells with putCell and compare whole cells with expectCell; graphics tests fill the planes
 * and compare single pixels.
 */
#include "frontend/render/frame.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/bios_video.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace render {
namespace {

// Loaded at the first call and kept for the process. A failed load is reported in the test that
// called first, and the empty Fonts is then kept for later tests without another message.
const Fonts& fonts() {
  static const Fonts loaded = [] {
    std::string error;
    auto f = loadFonts(error);
    if (!f) ADD_FAILURE() << error;
    return f ? *f : Fonts{};
  }();
  return loaded;
}

// A cell is two bytes, the character at the even offset and the attribute after it: cell 82 takes
// offsets 164 and 165.
void putCell(std::uint16_t segment, int cell, std::uint8_t character, std::uint8_t attribute) {
  pc::writeByte({segment, static_cast<std::uint16_t>(cell * 2)}, character);
  pc::writeByte({segment, static_cast<std::uint16_t>(cell * 2 + 1)}, attribute);
}

// The index goes in the low byte and the value in the high byte, as a word write to an index port
// and the data port after it needs: index 0x0A with value 0x20 is 0x200A.
void setCrtc(std::uint16_t indexPort, std::uint8_t index, std::uint8_t value) {
  pc::outw(indexPort, static_cast<std::uint16_t>(value << 8 | index));
}

// The location counts cells from the start of text memory, not from the displayed page, and is
// split over two registers: 0x802 gives 0x08 and 0x02.
void setCursor(std::uint16_t location, std::uint8_t first, std::uint8_t last) {
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcCursorHigh, static_cast<std::uint8_t>(location >> 8));
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcCursorLow, static_cast<std::uint8_t>(location));
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcCursorStart, first);
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcCursorEnd, last);
}

// Every pixel of the 8 × cellHeight cell at (column, row): the foreground where `lit(line, x)`.
template <class Lit>
void expectCell(const Frame& f, int column, int row, int cellHeight, Rgb fg, Rgb bg, Lit lit) {
  for (int line = 0; line < cellHeight; ++line)
    for (int x = 0; x < 8; ++x) {
      const Rgb want = lit(line, x) ? fg : bg;
      const Rgb got = f.at(column * 8 + x, row * cellHeight + line);
      // ASSERT_EQ leaves only this function, so a bad cell gives one message and the test goes on
      // to its next check.
      ASSERT_EQ(got, want) << "cell " << column << "," << row << " line " << line << " x " << x;
    }
}

constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

class ColourText : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::boot({});
    setCursor(0, 0x20, 0);  // cursor off unless a test places it
  }
};

// Bits 0 to 2 give 0xAA of blue, green and red, and bits 3 to 5 add 0x55 to the same three. 0x14
// has bits 2 and 4, hence red 0xAA and green 0x55. The last case holds that bits 6 and 7 are
// ignored.
TEST(EgaColour, SixBitNumbersToRgb) {
  const struct {
    std::uint8_t value;
    Rgb rgb;
  } cases[] = {
      {0x00, {0x00, 0x00, 0x00}}, {0x01, {0x00, 0x00, 0xAA}}, {0x02, {0x00, 0xAA, 0x00}},
      {0x04, {0xAA, 0x00, 0x00}}, {0x07, {0xAA, 0xAA, 0xAA}}, {0x14, {0xAA, 0x55, 0x00}},
      {0x38, {0x55, 0x55, 0x55}}, {0x3E, {0xFF, 0xFF, 0x55}}, {0x3F, {0xFF, 0xFF, 0xFF}},
      {0x08, {0x00, 0x00, 0x55}}, {0x10, {0x00, 0x55, 0x00}}, {0x20, {0x55, 0x00, 0x00}},
      {0xC0, {0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(egaColour(c.value), c.rgb) << int(c.value);
}

TEST_F(ColourText, CellsShowGlyphsInPaletteColours) {
  putCell(pc::kColourTextSegment, 0, 0xDB, 0x1E);  // full block, yellow on blue
  putCell(pc::kColourTextSegment, 1, ' ', 0x1E);
  putCell(pc::kColourTextSegment, 82, 'A', 0x07);  // row 1, column 2
  putCell(pc::kColourTextSegment, 3, 0xDB, 0xF0);  // background bits 4..6 only: grey, blink
  const Frame f = renderFrame(pc::machine(), fonts());
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 350);
  const auto all = [](int, int) { return true; };
  const auto none = [](int, int) { return false; };
  expectCell(f, 0, 0, 14, kYellow, kBlue, all);
  expectCell(f, 1, 0, 14, kYellow, kBlue, none);
  // A glyph byte is one scan line, with bit 7 as the leftmost pixel.
  const std::uint8_t* a = fonts().font14.glyph('A');
  expectCell(f, 2, 1, 14, kGrey, kBlack,
             [a](int line, int x) { return (a[line] & (0x80 >> x)) != 0; });
  expectCell(f, 3, 0, 14, kBlack, kGrey, all);

  // A palette register changed through the BIOS changes every cell that uses it.
  bios::setPaletteRegister(1, 0x3F);
  const Frame g = renderFrame(pc::machine(), fonts());
  // Text memory is unchanged since the first frame: cell 1 still has background number 1, which
  // now looks up 0x3F, white.
  expectCell(g, 1, 0, 14, kYellow, kWhite, none);
}

// Attribute 0x9E is 0x1E with blink bit 7 set; the bit must not brighten the blue background. Cell
// 1 lacks it and must stay visible in the hidden phase.
TEST_F(ColourText, BlinkingCellsShowTheirBackgroundInTheHiddenPhase) {
  putCell(pc::kColourTextSegment, 0, 0xDB, 0x9E);
  putCell(pc::kColourTextSegment, 1, 0xDB, 0x1E);
  const auto all = [](int, int) { return true; };
  const auto none = [](int, int) { return false; };
  // The first flag is the phase of blinking characters, the second that of the cursor.
  const Frame shown = renderFrame(pc::machine(), fonts(), {true, true});
  const Frame hidden = renderFrame(pc::machine(), fonts(), {false, true});
  expectCell(shown, 0, 0, 14, kYellow, kBlue, all);
  expectCell(hidden, 0, 0, 14, kYellow, kBlue, none);
  expectCell(hidden, 1, 0, 14, kYellow, kBlue, all);
}

TEST_F(ColourText, CursorDrawsItsScanLinesInTheForeground) {
  const struct {
    std::uint8_t first, last;
    std::set<int> lines;
  } cases[] = {
      {11, 12, {11, 12}},
      {0, 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {10, 3, {10, 11, 12, 13}},     // first after last: to the bottom of the cell
      {12, 20, {12, 13}},            // cut at the cell's last line
      {0x20 | 6, 7, {}},             // switched off
      {14, 15, {}},                  // below the cell
      {0xC0 | 5, 0xE0 | 6, {5, 6}},  // bits above 4 of the end register and bits 6..7 do not count
  };
  const int cell = 3 * 80 + 5;
  // A space has no lit pixels, so yellow lines here can come only from the cursor.
  putCell(pc::kColourTextSegment, cell, ' ', 0x1E);
  for (const auto& c : cases) {
    setCursor(cell, c.first, c.last);
    const Frame f = renderFrame(pc::machine(), fonts(), {true, true});
    expectCell(f, 5, 3, 14, kYellow, kBlue, [&](int line, int) { return c.lines.count(line) > 0; });
    // visibleCursor takes no phase: it tells whether the registers put a cursor on the screen,
    // even while the blink hides it.
    EXPECT_EQ(visibleCursor(pc::machine()).has_value(), !c.lines.empty());
    const Frame off = renderFrame(pc::machine(), fonts(), {true, false});
    expectCell(off, 5, 3, 14, kYellow, kBlue, [](int, int) { return false; });
  }
}

TEST_F(ColourText, StartAddressSelectsTheDisplayedPage) {
  const std::uint16_t page1 = 0x800;  // cells: 4 KiB into text memory
  // Rows are 80 cells, so the page's cell 81 shows at row 1, column 1.
  putCell(pc::kColourTextSegment, page1 + 81, 0xDB, 0x1E);
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcStartHigh, 0x08);
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcStartLow, 0x00);
  setCursor(page1 + 2, 0, 13);
  const Frame f = renderFrame(pc::machine(), fonts());
  expectCell(f, 1, 1, 14, kYellow, kBlue, [](int, int) { return true; });
  // This cell is not written here; the test relies on boot leaving it a grey foreground, which the
  // cursor takes.
  expectCell(f, 2, 0, 14, kGrey, kBlack,
             [](int, int) { return true; });  // the cursor, page-relative
  ASSERT_TRUE(visibleCursor(pc::machine()));
  EXPECT_EQ(visibleCursor(pc::machine())->cell, 2);

  // The page holds 25 rows of 80, cells 2048 to 4047, so 2047 and 4048 are the nearest locations
  // outside it.
  setCursor(page1 - 1, 0, 13);  // before the displayed page: not shown
  EXPECT_FALSE(visibleCursor(pc::machine()));
  setCursor(page1 + 2000, 0, 13);  // just past it
  EXPECT_FALSE(visibleCursor(pc::machine()));
}

// The height is rows times cell height, not a fixed 350: 43 rows of 8 lines give 344.
TEST(TextGeometry, FrameFollowsRowsAndCellHeight) {
  const struct {
    pc::AdapterKind adapter;
    int rows;
    int width, height, cellHeight;
  } cases[] = {
      {pc::AdapterKind::Ega, 25, 640, 350, 14},
      {pc::AdapterKind::Ega, 43, 640, 344, 8},
      {pc::AdapterKind::Vga, 50, 640, 400, 8},
      {pc::AdapterKind::Mono, 25, 640, 350, 14},
  };
  for (const auto& c : cases) {
    pc::MachineConfig config;
    config.adapter = c.adapter;
    config.startupRows = c.rows;
    pc::boot(config);
    const std::uint16_t segment =
        c.adapter == pc::AdapterKind::Mono ? pc::kMonoTextSegment : pc::kColourTextSegment;
    // The bottom right cell catches a frame that stops a row or column short; with 43 rows it is
    // cell 3439.
    putCell(segment, (c.rows - 1) * 80 + 79, 'A', 0x07);  // the last cell
    const Frame f = renderFrame(pc::machine(), fonts(), {true, false});
    ASSERT_EQ(f.width, c.width) << c.rows;
    ASSERT_EQ(f.height, c.height) << c.rows;
    const std::uint8_t* a = fonts().forCellHeight(c.cellHeight).glyph('A');
    expectCell(f, 79, c.rows - 1, c.cellHeight, kGrey, kBlack,
               [a](int line, int x) { return (a[line] & (0x80 >> x)) != 0; });
  }
}

TEST(MonochromeText, AttributesFollowTheMonochromeRules) {
  pc::MachineConfig config;
  config.adapter = pc::AdapterKind::Mono;
  pc::boot(config);
  setCrtc(pc::kMonoCrtcIndexPort, pc::kCrtcUnderline, 13);
  setCrtc(pc::kMonoCrtcIndexPort, pc::kCrtcCursorStart, 0x20);
  // In these cases the underline needs 1 in bits 0 to 2 and 0 in bits 4 to 6, so 0x01 and 0x09
  // have it but 0x11 does not. Bit 3 brightens 0x0F and 0x09 but leaves 0x78 black on grey.
  const struct {
    std::uint8_t attribute;
    Rgb fg, bg;
    bool underline;
  } cases[] = {
      {0x07, kGrey, kBlack, false},  {0x0F, kWhite, kBlack, false}, {0x70, kBlack, kGrey, false},
      {0x78, kBlack, kGrey, false},  {0x00, kBlack, kBlack, false}, {0x08, kBlack, kBlack, false},
      {0x80, kBlack, kBlack, false}, {0x88, kBlack, kBlack, false}, {0x01, kGrey, kBlack, true},
      {0x09, kWhite, kBlack, true},  {0x17, kGrey, kBlack, false},  {0x11, kGrey, kBlack, false},
  };
  for (const auto& c : cases) {
    putCell(pc::kMonoTextSegment, 0, 0xDB, c.attribute);
    putCell(pc::kMonoTextSegment, 1, ' ', c.attribute);
    const Frame f = renderFrame(pc::machine(), fonts());
    SCOPED_TRACE(int(c.attribute));
    expectCell(f, 0, 0, 14, c.fg, c.bg, [](int, int) { return true; });
    expectCell(f, 1, 0, 14, c.fg, c.bg, [&](int line, int) { return c.underline && line == 13; });
  }
  // Blink: the hidden phase shows the background, underline included.
  putCell(pc::kMonoTextSegment, 1, ' ', 0x81);
  const Frame hidden = renderFrame(pc::machine(), fonts(), {false, false});
  expectCell(hidden, 1, 0, 14, kGrey, kBlack, [](int, int) { return false; });
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::boot({});
    bios::setVideoMode(0x10);
  }
  // Sets the pixel's bit in the planes named by the bits of the colour: (3, 2) in colour 5 sets
  // 0x10 at offset 160 of planes 0 and 2. Bits are only added, so planting over an earlier pixel
  // mixes the two colours.
  static void plant(int x, int y, std::uint8_t colour, std::uint16_t start = 0) {
    auto& planes = pc::machine().ega.planes;
    const std::uint16_t offset = static_cast<std::uint16_t>(start + y * 80 + x / 8);
    for (int p = 0; p < 4; ++p)
      if (colour & (1 << p))
        planes[std::size_t(p)][offset] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
};

TEST_F(Graphics, PixelsGoThroughThePaletteRegisters) {
  plant(3, 2, 5);
  plant(639, 349, 15);
  Frame f = renderFrame(pc::machine(), fonts());
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 350);
  EXPECT_EQ(f.at(3, 2), (Rgb{0xAA, 0x00, 0xAA}));
  EXPECT_EQ(f.at(2, 2), kBlack);
  EXPECT_EQ(f.at(4, 2), kBlack);
  EXPECT_EQ(f.at(3, 1), kBlack);
  EXPECT_EQ(f.at(639, 349), kWhite);

  bios::setPaletteRegister(5, 0x3E);
  bios::setPaletteRegister(0, 0x01);
  // Renders into the frame already used, so old pixels must be overwritten: (2, 2) was black and
  // turns blue through palette register 0, with the planes unchanged.
  renderFrame(pc::machine(), fonts(), {}, f);
  EXPECT_EQ(f.at(3, 2), kYellow);
  EXPECT_EQ(f.at(2, 2), kBlue);
}

TEST_F(Graphics, FrameShowsThePlanesFromTheStartAddress) {
  std::uint32_t seed = 7;
  for (auto& plane : pc::machine().ega.planes)
    for (std::uint8_t& b : plane) {
      seed = seed * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(seed >> 24);
    }
  // Start 0xF010 leaves 4080 bytes before the end of the 64 KiB range, 51 rows of 80, so row 51
  // begins at offset 0.
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcStartHigh, 0xF0);  // near the planes' end: wraps to 0
  setCrtc(pc::kCrtcIndexPort, pc::kCrtcStartLow, 0x10);
  const Frame f = renderFrame(pc::machine(), fonts());
  const auto& palette = pc::machine().ega.attribute.palette;
  // Every third row keeps the test short and still includes row 51, the first after the wrap.
  for (int y = 0; y < 350; y += 3)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(f.at(x, y), egaColour(palette[pc::ega::pixelAt(pc::machine().ega, 0xF010, x, y)]))
          << x << "," << y;
}

}  // namespace
}  // namespace render
