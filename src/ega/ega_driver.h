// The state of the EGA drawing driver (video mode 10h): the drawing colour, the page that is drawn
// on, the two pages' segments and display start addresses, the viewport of the clipped
// operations, and the shadow of the palette registers.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kEgaMaxX = 639;
inline constexpr std::uint16_t kEgaMaxY = 349;
inline constexpr std::uint16_t kEgaBytesPerLine = 80;
inline constexpr std::uint16_t kEgaPageBytes = 28000;  // 350 lines of 80 bytes, in each plane
inline constexpr std::uint8_t kEgaPaletteCount = 16;

struct EgaViewport {
  std::uint16_t originX = 0;
  std::uint16_t originY = 0;
  std::uint16_t limitX = kEgaMaxX;  // inclusive, absolute screen coordinates
  std::uint16_t limitY = kEgaMaxY;

  bool operator==(const EgaViewport&) const = default;
};

struct EgaDriverState {
  std::uint8_t egaColor = 15;             // current drawing colour, 0..15
  std::uint16_t egaDrawSegment = 0xA000;  // page that is plotted, read, cleared
  std::uint16_t egaPageSegment[2] = {0xA000, 0xA800};
  std::uint16_t egaPageStart[2] = {0x0000, 0x8000};  // CRTC start address of each page
  EgaViewport egaViewport;
  // Count byte (always 16), palette registers 0..15, overscan colour.
  std::uint8_t egaPaletteShadow[18] = {16, 0,  1,  2,  3,  4,  5,  20, 7,
                                       56, 57, 58, 59, 60, 61, 62, 63, 0};

  bool operator==(const EgaDriverState&) const = default;
};
extern EgaDriverState egaDriver;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void egaDriverReset();
bool egaDriverAtStart();
