/*
 * Checks plotting and reading of single pixels, the drawing colour, the viewport and the directly
 * written registers. Results are read from the adapter's planes and registers, and egaGetPixel is
 * compared with that picture. Tests for dropped points copy all planes first and compare them
 * afterwards, so a stray write anywhere is noticed. Colour, bit mask and viewport persist between
 * calls, which is why several tests also check what a call leaves behind.
 */
#include "ega/ega_pixels.h"

#include <gtest/gtest.h>

#include "ega/ega_pages.h"
#include "ega_fixture.h"

namespace {

using EgaPixels = EgaGraphics;

TEST_F(EgaPixels, BottomRightPixelIsBitZeroOfTheLastByte) {
  // Between them these colours give every plane both a 0 and a 1.
  for (std::uint8_t colour : {0x0, 0x5, 0xA, 0xF}) {
    egaSetColor(0xF);
    // Sets all eight pixels of the last byte first, so that the plot under test can also be seen
    // to clear bits.
    for (int x = 632; x < 640; ++x) egaPlotScreen(static_cast<std::uint16_t>(x), 349);
    egaSetColor(colour);
    egaPlotScreen(639, 349);
    for (int p = 0; p < 4; ++p) {
      // The byte is 349 * 80 + 79 = 27999. Colour 5 (0101b) keeps 0xFF in planes 0 and 2 and turns
      // planes 1 and 3 to 0xFE.
      const std::uint8_t expected = (colour >> p & 1) ? 0xFF : 0xFE;
      EXPECT_EQ(plane(p, 27999), expected) << "colour " << int(colour) << " plane " << p;
    }
  }
}

TEST_F(EgaPixels, ScreenPlotDropsPointsOffTheScreen) {
  const auto before = adapter().planes;
  egaSetColor(9);
  // 0x8000 and 65535 are negative as signed 16-bit numbers, so a signed comparison with the limits
  // would let them through.
  for (auto [x, y] :
       {std::pair<int, int>{640, 0}, {0, 350}, {65535, 65535}, {0x8000, 10}, {10, 0x8000}})
    egaPlotScreen(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  EXPECT_EQ(adapter().planes, before);
}

// Eight pixels of one byte in eight colours; replotting one keeps the seven others.
TEST_F(EgaPixels, PlotKeepsTheOtherPixelsOfItsByte) {
  const std::uint16_t y = 123;
  for (std::uint16_t x = 80; x < 88; ++x) {
    // Colours 2 to 9, different for each pixel of the byte.
    egaSetColor(static_cast<std::uint8_t>(x - 78));
    egaPlotScreen(x, y);
  }
  egaSetColor(13);
  egaPlotScreen(84, y);
  for (std::uint16_t x = 80; x < 88; ++x) {
    const int expected = x == 84 ? 13 : x - 78;
    EXPECT_EQ(egaGetPixel(x, y), expected) << "x " << x;
    EXPECT_EQ(shown(x, y), expected) << "x " << x;
  }
  EXPECT_EQ(shown(79, y), 0);
  EXPECT_EQ(shown(88, y), 0);
  EXPECT_EQ(adapter().graphics.bitMask, 0x80 >> (84 % 8));  // left holding the pixel's mask
}

TEST_F(EgaPixels, FirstPlotAfterTheModeSetDrawsColourFifteen) {
  egaPlot(5, 5);
  EXPECT_EQ(shown(5, 5), 15);
  EXPECT_EQ(egaDriver.egaColor, 15);
}

TEST_F(EgaPixels, SetColorMasksToFourBitsAndProgramsSetReset) {
  // 21 is 10101b; its low four bits are 5.
  egaSetColor(21);
  EXPECT_EQ(egaDriver.egaColor, 5);
  EXPECT_EQ(adapter().graphics.setReset, 5);
  EXPECT_EQ(adapter().graphics.enableSetReset, 0x0F);
}

TEST_F(EgaPixels, PlotColorRestoresTheDrawingColour) {
  egaSetColor(3);
  egaPlotColor(10, 10, 9);
  EXPECT_EQ(shown(10, 10), 9);
  // The colour must come back even when the point is off the screen and nothing is drawn.
  egaPlotColor(700, 10, 0x1C);  // dropped
  EXPECT_EQ(egaDriver.egaColor, 3);
  EXPECT_EQ(adapter().graphics.setReset, 3);
  EXPECT_EQ(adapter().graphics.enableSetReset, 0x0F);
  egaPlot(11, 10);
  EXPECT_EQ(shown(11, 10), 3);
}

TEST_F(EgaPixels, ViewportOriginWrapsAndLimitsClip) {
  egaSetViewport(100, 0, 639, 349);
  egaSetColor(6);
  // 100 + 65531 wraps in 16 bits to 95. The point lies left of the origin and is still drawn, as
  // only the limits clip.
  egaPlot(65531, 0);
  EXPECT_EQ(shown(95, 0), 6);
  const auto before = adapter().planes;
  egaPlot(540, 0);  // absolute 640, beyond limitX
  egaPlotColor(540, 0, 2);
  EXPECT_EQ(adapter().planes, before);
  EXPECT_EQ(egaGetPixel(65531, 0), 6);

  // The limits are inclusive: 99 and 49 are drawn, 100 and 50 are not.
  egaSetViewport(0, 0, 99, 49);  // limits only
  egaPlot(99, 49);
  egaPlot(100, 0);
  egaPlot(0, 50);
  EXPECT_EQ(shown(99, 49), 6);
  EXPECT_EQ(shown(100, 0), 0);
  EXPECT_EQ(shown(0, 50), 0);
}

// The zoom window's inversion: read, XOR 15, plot back. Twice gives the pixel back; outside the
// viewport both halves do nothing.
TEST_F(EgaPixels, InvertingTwiceRestoresAndDroppedPointsStayUntouched) {
  egaSetColor(10);
  egaPlotScreen(300, 200);
  auto invert = [](std::uint16_t x, std::uint16_t y) {
    egaPlotColor(x, y, static_cast<std::uint8_t>(egaGetPixel(x, y) ^ 0x0F));
  };
  // 10 ^ 15 = 5, and the second call gives 5 ^ 15 = 10.
  invert(300, 200);
  EXPECT_EQ(shown(300, 200), 5);
  invert(300, 200);
  EXPECT_EQ(shown(300, 200), 10);
  const auto before = adapter().planes;
  invert(640, 200);
  invert(0x8000, 0x8000);
  EXPECT_EQ(adapter().planes, before);
  EXPECT_EQ(egaDriver.egaColor, 10);
}

TEST_F(EgaPixels, GetPixelReadsAllPlanesAndLeavesReadMapThree) {
  for (std::uint8_t c = 0; c < 16; ++c) {
    egaSetColor(c);
    egaPlotScreen(static_cast<std::uint16_t>(200 + c), 7);
  }
  for (std::uint8_t c = 0; c < 16; ++c)
    EXPECT_EQ(egaGetPixel(static_cast<std::uint16_t>(200 + c), 7), c);
  // Plane 3 is the one selected last, and the register is not put back.
  EXPECT_EQ(adapter().graphics.readMapSelect, 3);
}

TEST_F(EgaPixels, DirectRegisterWrites) {
  egaSetBitMask(0x3C);
  EXPECT_EQ(adapter().graphics.bitMask, 0x3C);
  egaSetMapMask(0x05);
  EXPECT_EQ(adapter().sequencer.mapMask, 0x05);
  EXPECT_EQ(egaMaxX(), 639);
  EXPECT_EQ(egaMaxY(), 349);
}

TEST_F(EgaPixels, SetFunctionAcceptsReplaceAndOrOnly) {
  struct Case {
    std::uint8_t value;
    std::uint8_t before, after;
  };
  // Value 1 selects Or, which sits in the register as 0x10, and 0 selects replace. Any other value
  // must leave the register as it was, so the refused ones start from both settings.
  const Case cases[] = {
      {1, 0x00, 0x10}, {0, 0x10, 0x00}, {2, 0x10, 0x10}, {3, 0x00, 0x00}, {255, 0x10, 0x10}};
  for (const Case& c : cases) {
    adapter().graphics.dataRotate = c.before;
    egaSetFunction(c.value);
    EXPECT_EQ(adapter().graphics.dataRotate, c.after) << "value " << int(c.value);
  }
  egaSetFunction(1);
  EXPECT_EQ(adapter().graphics.function(), pc::GcFunction::Or);
  EXPECT_EQ(adapter().graphics.rotateCount(), 0);
}

}  // namespace
