/*
 * Keeps the palette shadow and the registers in step: the setters mask each value into the shadow
 * and send it from there to the video BIOS, while reading uses the shadow alone.
 */
#include "ega/ega_palette.h"

#include <cstring>

#include "ega/ega_driver.h"
#include "platform/bios_video.h"

namespace {

constexpr std::uint8_t kColourValueMask = 0x3F;

}  // namespace

void egaGetPalette(EgaPalette* palette) {
  palette->count = egaDriver.egaPaletteShadow[0];
  std::memcpy(palette->entries, &egaDriver.egaPaletteShadow[1], kEgaPaletteCount);
}

// Palette registers hold 6 bits; the shadow keeps what the registers then hold.
void egaSetPalette(const EgaPalette* palette) {
  for (std::uint8_t i = 0; i < kEgaPaletteCount; ++i)
    egaDriver.egaPaletteShadow[1 + i] = palette->entries[i] & kColourValueMask;
  // Index 1 skips the count byte; the overscan follows the 16 registers at index 17.
  bios::setAllPaletteRegisters(&egaDriver.egaPaletteShadow[1]);
}

void egaSetPaletteEntry(std::uint8_t index, std::uint8_t value) {
  if (index >= kEgaPaletteCount) return;
  egaDriver.egaPaletteShadow[1 + index] = value & kColourValueMask;
  bios::setPaletteRegister(index, egaDriver.egaPaletteShadow[1 + index]);
}
