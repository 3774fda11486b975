/*
 * Checks clearing a page, choosing the page that drawing goes to, and choosing the page on
 * display. Pages are two halves of each plane, the second starting at offset 0x8000, and the
 * drawing page and the shown page change independently. The tests look at plane bytes and
 * registers directly as well as through the driver, so that a wrong page cannot hide behind a
 * matching read.
 */
#include "ega/ega_pages.h"

#include <gtest/gtest.h>

#include "ega/ega_pixels.h"
#include "ega_fixture.h"
#include "platform/bios_data_area.h"

namespace {

using EgaPages = EgaGraphics;

// Plots only the leftmost pixel of each byte, 80 in a row, so checks after it need an x divisible
// by 8, such as 320.
void fillScreen(std::uint8_t colour) {
  egaSetColor(colour);
  for (std::uint16_t y = 0; y < 350; ++y)
    for (std::uint16_t x = 0; x < 640; x += 8) egaPlotScreen(x, y);
  // Plotting leaves the mask on a single pixel, and 0xFF opens all eight again.
  egaSetBitMask(0xFF);
}

TEST_F(EgaPages, ClearZeroesTheDrawingPageWithEitherStoreWidth) {
  for (bool is386 : {false, true}) {
    egaMode.cpuIs386 = is386;
    for (int p = 0; p < 4; ++p) adapter().planes[p].fill(0xFF);
    egaSetColor(4);
    egaClearPage();
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(plane(p, 0), 0) << is386;
      // A page is 640 * 350 / 8 = 28000 bytes in each plane, so 27999 is its last.
      EXPECT_EQ(plane(p, 27999), 0) << is386;
      EXPECT_EQ(plane(p, 28000), 0xFF) << is386 << ": beyond the page";
      EXPECT_EQ(plane(p, 0x8000), 0xFF) << is386 << ": page 1";
    }
    // The drawing colour stays in force after the clear.
    EXPECT_EQ(egaDriver.egaColor, 4);
    egaPlot(1, 1);
    EXPECT_EQ(shown(1, 1), 4) << is386;
    EXPECT_EQ(adapter().graphics.enableSetReset, 0x0F);
  }
}

TEST_F(EgaPages, ClearOnlyReachesThePlanesOfTheMapMask) {
  fillScreen(0xF);
  egaSetMapMask(0x05);
  egaClearPage();
  // Mask 0101b lets planes 0 and 2 be cleared, so colour 1111b becomes 1010b.
  EXPECT_EQ(shown(320, 175), 0xA);
  egaSetMapMask(0x0F);
}

TEST_F(EgaPages, DrawPageOneAddressesTheSecondHalf) {
  egaSetDrawPage(1);
  // 0x800 paragraphs above 0xA000, which is 0x8000 bytes.
  EXPECT_EQ(egaDriver.egaDrawSegment, 0xA800);
  egaSetColor(12);
  egaPlotScreen(8, 1);
  EXPECT_EQ(pc::ega::pixelAt(adapter(), 0x8000, 8, 1), 12);
  EXPECT_EQ(shown(8, 1), 0);
  EXPECT_EQ(egaGetPixel(8, 1), 12);
  EXPECT_EQ(adapter().crtc.startAddress(), 0);  // the page shown stays
  egaSetDrawPage(2);                            // no such page: ignored
  EXPECT_EQ(egaDriver.egaDrawSegment, 0xA800);
  egaSetDrawPage(0);
  EXPECT_EQ(egaDriver.egaDrawSegment, 0xA000);
}

TEST_F(EgaPages, ShowPageProgramsTheCrtcAndTheDataArea) {
  egaShowPage(1);
  EXPECT_EQ(adapter().crtc.startHigh, 0x80);
  EXPECT_EQ(adapter().crtc.startLow, 0x00);
  EXPECT_EQ(bda::pageStart(), 0x8000);
  EXPECT_EQ(bda::activePage(), 1);
  egaShowPage(7);  // no such page: ignored
  EXPECT_EQ(adapter().crtc.startAddress(), 0x8000);
  EXPECT_EQ(bda::activePage(), 1);
  egaShowPage(0);
  EXPECT_EQ(adapter().crtc.startAddress(), 0x0000);
  EXPECT_EQ(bda::pageStart(), 0x0000);
  EXPECT_EQ(bda::activePage(), 0);
}

}  // namespace
