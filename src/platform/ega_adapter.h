// The EGA adapter: four 64 KiB bit planes, the sequencer, the graphics controller, the CRT
// controller, the attribute controller's palette, and the CPU read and write paths at A000h.
//
// Emulated: sequencer register 2 (map mask); graphics controller registers 0 (set/reset),
// 1 (enable set/reset), 3 (data rotate and function select), 4 (read map select), 5 (write and read
// mode: write modes 0, 1, 2 and read modes 0, 1), 7 (colour don't care), 8 (bit mask); CRT
// controller registers 0Ah..0Fh (cursor shape, start address, cursor location) and 14h (underline
// location); the input status register (bits 0 and 3 toggle on every read, so a wait for retrace
// ends); the 16 palette registers and the overscan register.
// Not emulated: timing, the other CRTC registers (the display geometry follows the BIOS mode),
// odd/even and chain-4 addressing, light pen, the attribute controller's port 3C0h protocol (the
// palette is set through the BIOS).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr std::uint32_t kPlaneSize = 0x10000;

// Graphics controller logical functions (register 3, bits 3..4).
enum class GcFunction : std::uint8_t { Replace = 0, And = 1, Or = 2, Xor = 3 };

struct Sequencer {
  std::uint8_t index = 0;
  std::uint8_t mapMask = 0x0F;  // register 2: planes written by the CPU

  bool operator==(const Sequencer&) const = default;
};

struct GraphicsController {
  std::uint8_t index = 0;
  std::uint8_t setReset = 0x00;        // register 0
  std::uint8_t enableSetReset = 0x00;  // register 1
  std::uint8_t colourCompare = 0x00;   // register 2 (read mode 1)
  std::uint8_t dataRotate = 0x00;      // register 3: bits 0..2 rotate count, bits 3..4 function
  std::uint8_t readMapSelect = 0x00;   // register 4
  std::uint8_t mode = 0x00;            // register 5: bits 0..1 write mode, bit 3 read mode
  std::uint8_t miscellaneous = 0x00;   // register 6 (stored only)
  std::uint8_t colourDontCare = 0x0F;  // register 7 (read mode 1)
  std::uint8_t bitMask = 0xFF;         // register 8

  std::uint8_t rotateCount() const { return dataRotate & 0x07; }
  GcFunction function() const { return static_cast<GcFunction>((dataRotate >> 3) & 0x03); }
  std::uint8_t writeMode() const { return mode & 0x03; }
  std::uint8_t readMode() const { return (mode >> 3) & 0x01; }

  bool operator==(const GraphicsController&) const = default;
};

struct CrtController {
  std::uint8_t index = 0;
  std::uint8_t cursorStart = 0x0B;  // register 0Ah: bits 0..4 first scan line, bit 5 cursor off
  std::uint8_t cursorEnd = 0x0C;    // register 0Bh: bits 0..4 last scan line
  std::uint8_t startHigh = 0x00;    // register 0Ch
  std::uint8_t startLow = 0x00;     // register 0Dh
  std::uint8_t cursorHigh = 0x00;   // register 0Eh
  std::uint8_t cursorLow = 0x00;    // register 0Fh
  std::uint8_t underline = 0x1F;    // register 14h

  // Start of the displayed page: in text modes in character cells, in mode 10h in bytes.
  std::uint16_t startAddress() const { return std::uint16_t(startHigh << 8 | startLow); }
  // Cursor location in character cells from the start of text memory.
  std::uint16_t cursorLocation() const { return std::uint16_t(cursorHigh << 8 | cursorLow); }
  bool cursorDisabled() const { return (cursorStart & 0x20) != 0; }

  bool operator==(const CrtController&) const = default;
};

struct AttributeController {
  std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::uint8_t overscan = 0;

  bool operator==(const AttributeController&) const = default;
};

// Geometry of the mode the BIOS last set (the frontends draw from it).
struct DisplayGeometry {
  bool graphics = false;          // mode 10h: planar graphics; otherwise text
  bool monochrome = false;        // mode 7: text memory at B000h, monochrome attributes
  std::uint16_t columns = 80;     // text columns (80 in every supported mode)
  std::uint16_t rows = 25;        // text rows
  std::uint16_t charHeight = 14;  // scan lines per character cell (8, 14 or 16)
  std::uint16_t width = 640;      // pixels of the displayed frame
  std::uint16_t height = 350;

  bool operator==(const DisplayGeometry&) const = default;
};

struct EgaAdapter {
  std::array<std::array<std::uint8_t, kPlaneSize>, 4> planes{};
  std::array<std::uint8_t, 4> latches{};
  Sequencer sequencer;
  GraphicsController graphics;
  CrtController crtc;
  AttributeController attribute;
  DisplayGeometry geometry;
  std::uint8_t inputStatus = 0;  // the value the next read of 3DAh toggles from

  // Expanded bit mask etc. are computed where they are used (ega_adapter.cpp), once per access.

  bool operator==(const EgaAdapter&) const = default;
};

namespace ega {

// The CPU read path at A000h:offset (a read loads all four latches). Read mode 0 returns the byte
// of the plane that read map select names; read mode 1 the colour-compare result.
std::uint8_t cpuRead(EgaAdapter& adapter, std::uint16_t offset);

// The CPU write path at A000h:offset: write modes 0, 1 and 2 with rotate, function, set/reset,
// enable set/reset, bit mask and map mask. Write mode 3 does not exist on the EGA: such a write
// changes nothing.
void cpuWrite(EgaAdapter& adapter, std::uint16_t offset, std::uint8_t value);

// The colour number (0..15) of pixel (x, y) of the plane memory from byte offset `start`,
// 80 bytes a scan line, as the display shows it (no latches touched). For frontends and tests.
// Offsets wrap within the planes; x outside 0..639 or a negative y gives 0.
std::uint8_t pixelAt(const EgaAdapter& adapter, std::uint16_t start, int x, int y);

// Puts the adapter's registers into the state the BIOS leaves after a mode set
// (write mode 0, read mode 0, rotate 0, replace, set/reset 0 and disabled, bit mask FFh,
// map mask 0Fh, read map 0).
void resetRegisters(EgaAdapter& adapter);

}  // namespace ega
}  // namespace pc
