/*
 * Checks that palette changes reach both the adapter's attribute registers and the driver's own
 * shadow copy. Most tests compare the two against the same expected array, since egaGetPalette
 * answers from the shadow and would not reveal a register that was missed. The last test makes
 * them differ on purpose with a mode set that bypasses the driver.
 */
#include "ega/ega_palette.h"

#include <gtest/gtest.h>

#include <array>

#include "ega_fixture.h"
#include "platform/bios_video.h"

namespace {

using EgaPaletteTest = EgaGraphics;

// Not a plain count: entry 6 is 20, and entries 8 to 15 are 56 to 63.
constexpr std::array<std::uint8_t, 16> kDefault = {0,  1,  2,  3,  4,  5,  20, 7,
                                                   56, 57, 58, 59, 60, 61, 62, 63};

std::array<std::uint8_t, 16> hardware() { return pc::machine().ega.attribute.palette; }

// Reads the shadow through the driver, and checks on every call that the count comes back as 16.
std::array<std::uint8_t, 16> shadow() {
  EgaPalette p{};
  egaGetPalette(&p);
  EXPECT_EQ(p.count, 16);
  std::array<std::uint8_t, 16> entries{};
  std::copy(std::begin(p.entries), std::end(p.entries), entries.begin());
  return entries;
}

TEST_F(EgaPaletteTest, StartsAsTheDefaultPalette) {
  EXPECT_EQ(shadow(), kDefault);
  EXPECT_EQ(hardware(), kDefault);
}

TEST_F(EgaPaletteTest, BlackAndWhiteAndBackThroughSingleEntries) {
  egaSetPaletteEntry(0, 0);
  for (std::uint8_t i = 1; i < 16; ++i) egaSetPaletteEntry(i, 7);
  std::array<std::uint8_t, 16> grey{};
  grey.fill(7);
  grey[0] = 0;
  EXPECT_EQ(shadow(), grey);
  EXPECT_EQ(hardware(), grey);
  for (std::uint8_t i = 0; i < 16; ++i) egaSetPaletteEntry(i, kDefault[i]);
  EXPECT_EQ(shadow(), kDefault);
  EXPECT_EQ(hardware(), kDefault);
}

TEST_F(EgaPaletteTest, SetPaletteIgnoresTheCountAndKeepsTheOverscan) {
  // The count of 99 must neither limit the copy nor be stored; byte 0 of the shadow still holds 16
  // afterwards.
  EgaPalette p{.count = 99, .entries = {63, 62, 61, 60, 59, 58, 57, 56, 7, 20, 5, 4, 3, 2, 1, 0}};
  egaSetPalette(&p);
  const std::array<std::uint8_t, 16> expected = {63, 62, 61, 60, 59, 58, 57, 56,
                                                 7,  20, 5,  4,  3,  2,  1,  0};
  EXPECT_EQ(shadow(), expected);
  EXPECT_EQ(hardware(), expected);
  EXPECT_EQ(pc::machine().ega.attribute.overscan, 0);
  EXPECT_EQ(egaDriver.egaPaletteShadow[0], 16);
  // The byte after the sixteen entries belongs to the overscan, so a copy one entry too long would
  // show here.
  EXPECT_EQ(egaDriver.egaPaletteShadow[17], 0);
}

TEST_F(EgaPaletteTest, OutOfRangeIndicesAndValues) {
  const auto before = egaDriver;
  // 16 is the first index past the end; if accepted, it would land in shadow byte 17.
  egaSetPaletteEntry(16, 5);
  egaSetPaletteEntry(255, 5);
  EXPECT_EQ(shadow(), kDefault);
  EXPECT_EQ(hardware(), kDefault);
  EXPECT_EQ(egaDriver.egaPaletteShadow[17], before.egaPaletteShadow[17]);
  // 0xC5 & 0x3F = 0x05, and the shadow must hold the reduced value too.
  egaSetPaletteEntry(3, 0xC5);  // registers hold 6 bits
  EXPECT_EQ(shadow()[3], 0x05);
  EXPECT_EQ(hardware()[3], 0x05);
}

// A mode set reloads the adapter's palette but leaves the driver's shadow alone.
TEST_F(EgaPaletteTest, ShadowSurvivesAModeSet) {
  egaSetPaletteEntry(2, 9);
  bios::setVideoMode(0x10);
  EXPECT_EQ(hardware(), kDefault);
  EXPECT_EQ(shadow()[2], 9);
}

}  // namespace
