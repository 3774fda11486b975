// The palette registers of video mode 10h, set through the video BIOS and mirrored in the driver's
// shadow (which survives mode changes; a mode set reloads the adapter's own default palette).
#pragma once

#include <cstdint>

// The caller's palette record: a count byte (16 on output, ignored on input) and the 6-bit colour
// values of palette registers 0..15.
struct EgaPalette {
  std::uint8_t count;
  std::uint8_t entries[16];
};
static_assert(sizeof(EgaPalette) == 17);

// Copies the shadow's count byte and 16 entries into the record.
void egaGetPalette(EgaPalette* palette);
// Takes the record's 16 entries (low 6 bits) into the shadow and sets all 16 registers plus the
// overscan.
void egaSetPalette(const EgaPalette* palette);
// Sets one palette register and its shadow entry. Indices above 15 are ignored. Values keep
// their low 6 bits, as the registers do.
void egaSetPaletteEntry(std::uint8_t index, std::uint8_t value);
