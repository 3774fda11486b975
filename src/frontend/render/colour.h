// Colours as the monitors show them: the EGA's 6-bit colour numbers (the values of the attribute
// controller's palette registers, bits rgbRGB) and the two intensities of the monochrome display.
#pragma once

#include <cstdint>

namespace render {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

// An EGA colour number to RGB: bits 2, 1, 0 are red, green and blue at two thirds (AAh), bits 5,
// 4, 3 add a third (55h) to red, green and blue. Bits 6 and 7 are not wired.
constexpr Rgb egaColour(std::uint8_t value) {
  const auto level = [value](int primaryBit, int secondaryBit) {
    return static_cast<std::uint8_t>(((value >> primaryBit) & 1) * 0xAA +
                                     ((value >> secondaryBit) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

inline constexpr Rgb kMonoBlack{0x00, 0x00, 0x00};
inline constexpr Rgb kMonoNormal{0xAA, 0xAA, 0xAA};
inline constexpr Rgb kMonoBright{0xFF, 0xFF, 0xFF};

// How a character cell looks for its attribute byte.
struct CellLook {
  Rgb foreground;
  Rgb background;
  bool blink = false;      // bit 7: the foreground shows only in the visible blink phase
  bool underline = false;  // monochrome only
};

// A colour text mode: bits 0..3 foreground, 4..6 background, both through the palette; bit 7 blink.
constexpr CellLook colourCellLook(std::uint8_t attribute, const Rgb (&palette)[16]) {
  return {palette[attribute & 0x0F], palette[(attribute >> 4) & 0x07], (attribute & 0x80) != 0,
          false};
}

// The monochrome display: 70h (any bits 3 and 7) is reverse video, black on light grey; 00h, 08h,
// 80h and 88h show nothing; everything else is light grey on black, bright with bit 3, underlined
// when the colour bits are 01h. Bit 7 is blink.
constexpr CellLook monoCellLook(std::uint8_t attribute) {
  const bool blink = (attribute & 0x80) != 0;
  const std::uint8_t colours = attribute & 0x77;
  if (colours == 0x70) return {kMonoBlack, kMonoNormal, blink, false};
  if (colours == 0x00) return {kMonoBlack, kMonoBlack, blink, false};
  return {(attribute & 0x08) ? kMonoBright : kMonoNormal, kMonoBlack, blink, colours == 0x01};
}

}  // namespace render
