// What each display adapter of the virtual PC can do, in one table: the video modes it shows,
// the scan lines and character cells of its text modes, its display pages and memory, and what it
// answers to the adapter queries (EGA information, display combination). The video BIOS, the
// machine's boot and the command line read these facts and nothing else about the adapter kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

enum class AdapterKind {
  Ega,    // EGA, 256 KB, colour monitor
  Vga,    // VGA-class BIOS: answers the display combination query, 50 rows possible
  Ega64,  // EGA with 64 KB
  Mono,   // EGA in monochrome operation, start-up mode 7
  Cga,    // no EGA-class BIOS
};

// The video modes the virtual BIOS knows.
inline constexpr std::uint8_t kColourTextMode = 0x03;  // 80 × 25 colour text
inline constexpr std::uint8_t kMonoTextMode = 0x07;    // 80 × 25 monochrome text at B000h
inline constexpr std::uint8_t kGraphicsMode = 0x10;    // 640 × 350, 16 colours, planar

// A set of the three modes, one bit each.
inline constexpr std::uint8_t kModeBitColourText = 0x01;
inline constexpr std::uint8_t kModeBitMonoText = 0x02;
inline constexpr std::uint8_t kModeBitGraphics = 0x04;

constexpr std::uint8_t modeBit(std::uint8_t mode) {
  switch (mode) {
    case kColourTextMode: return kModeBitColourText;
    case kMonoTextMode: return kModeBitMonoText;
    case kGraphicsMode: return kModeBitGraphics;
    default: return 0;
  }
}

// The answer to INT 10h AX=1A00h (read display combination code).
struct DisplayCombinationAnswer {
  std::uint8_t al = 0;  // 1Ah when the BIOS provides the function
  std::uint8_t bl = 0;  // active display code
  std::uint8_t bh = 0;  // alternate display code
};

struct AdapterFacts {
  AdapterKind kind;
  const char* name;          // the `--adapter` value
  bool egaBios;              // EGA-class BIOS: palette, fonts, the EGA information query
  std::uint8_t modes;        // the modes it shows (kModeBit...)
  std::uint8_t startupMode;  // the text mode the machine boots into
  int maxStartupRows;        // 25, 43 (8 × 8 font in 350 lines) or 50 (8 × 8 font in 400 lines)
  std::uint16_t textScanLines;    // scan lines of a text mode: 25 rows of cells fill them
  bool selectableScanLines;       // VGA: text modes take the lines selected in 40:89h (200/350/400)
  std::uint32_t textMemoryBytes;  // text memory the display pages share (at most 8 pages)
  std::uint8_t graphicsPages;     // pages of mode 10h
  std::uint8_t egaInfoByte;       // 40:87h: bits 5-6 memory code, bit 1 monochrome operation
  std::uint8_t egaSwitches;       // 40:88h, and CL of the EGA information query
  std::uint8_t memoryCode;        // BL of the EGA information query: 0 = 64 KB .. 3 = 256 KB
  DisplayCombinationAnswer displayCombination;

  constexpr bool showsMode(std::uint8_t mode) const { return (modes & modeBit(mode)) != 0; }
};

inline constexpr std::array<AdapterFacts, 5> kAdapterFacts{{
    {AdapterKind::Ega,
     "ega",
     true,
     kModeBitColourText | kModeBitGraphics,
     kColourTextMode,
     43,
     350,
     false,
     0x8000,
     2,
     0x60,
     0x09,
     3,
     {}},
    {AdapterKind::Vga,
     "vga",
     true,
     kModeBitColourText | kModeBitMonoText | kModeBitGraphics,
     kColourTextMode,
     50,
     400,
     true,
     0x8000,
     2,
     0x60,
     0x09,
     3,
     {0x1A, 0x08, 0x00}},
    {AdapterKind::Ega64,
     "ega64",
     true,
     kModeBitColourText | kModeBitGraphics,
     kColourTextMode,
     43,
     350,
     false,
     0x8000,
     1,
     0x00,
     0x09,
     0,
     {}},
    {AdapterKind::Mono,
     "mono",
     true,
     kModeBitMonoText,
     kMonoTextMode,
     43,
     350,
     false,
     0x8000,
     0,
     0x62,
     0x09,
     3,
     {}},
    {AdapterKind::Cga,
     "cga",
     false,
     kModeBitColourText,
     kColourTextMode,
     25,
     200,
     false,
     0x4000,
     0,
     0x00,
     0x00,
     0,
     {}},
}};

constexpr const AdapterFacts& adapterFacts(AdapterKind kind) {
  return kAdapterFacts[static_cast<std::size_t>(kind)];
}

// The table is indexed by the kind.
static_assert([] {
  for (std::size_t i = 0; i < kAdapterFacts.size(); ++i)
    if (static_cast<std::size_t>(kAdapterFacts[i].kind) != i) return false;
  return true;
}());

}  // namespace pc
