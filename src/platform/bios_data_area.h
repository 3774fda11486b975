// The BIOS data area at segment 40h: the fields the virtual BIOS keeps, as named offsets with
// typed accessors on the current machine's memory image, or on a given machine's hardware.
//
// Kept: keyboard flags (17h) and the keyboard buffer (1Ah..3Dh, 80h, 82h), the video fields
// (49h, 4Ah, 4Ch, 4Eh, 50h..5Fh, 60h, 62h, 63h, 84h, 85h, 87h, 88h, and on a VGA 89h), the
// Ctrl-Break flag (71h).
// Not kept: equipment word, memory size, timer tick count, disk and serial fields.
#pragma once

#include <cstdint>

namespace pc {
struct Hardware;
}

namespace bda {

inline constexpr std::uint16_t kKeyboardFlags = 0x17;    // byte: bit 4 Scroll Lock on
inline constexpr std::uint16_t kKeyboardHead = 0x1A;     // word: offset (in 40h) of the oldest key
inline constexpr std::uint16_t kKeyboardTail = 0x1C;     // word: offset where the next key goes
inline constexpr std::uint16_t kKeyboardBuffer = 0x1E;   // 16 words, ring of keystrokes
inline constexpr std::uint16_t kVideoMode = 0x49;        // byte: current BIOS video mode
inline constexpr std::uint16_t kColumns = 0x4A;          // word: text columns
inline constexpr std::uint16_t kPageSize = 0x4C;         // word: bytes of one display page
inline constexpr std::uint16_t kPageStart = 0x4E;        // word: start offset of the active page
inline constexpr std::uint16_t kCursorPositions = 0x50;  // 8 words: column low byte, row high byte
inline constexpr std::uint16_t kCursorShape = 0x60;      // word: end line low byte, start line high
inline constexpr std::uint16_t kActivePage = 0x62;       // byte: displayed page
inline constexpr std::uint16_t kCrtcBase = 0x63;         // word: 3D4h colour, 3B4h monochrome
inline constexpr std::uint16_t kCtrlBreak = 0x71;        // byte: bit 7 Ctrl-Break pressed
inline constexpr std::uint16_t kKeyboardBufferStart = 0x80;  // word: first offset of the ring
inline constexpr std::uint16_t kKeyboardBufferEnd = 0x82;    // word: offset just past the ring
inline constexpr std::uint16_t kRowsMinusOne = 0x84;         // byte: text rows - 1
inline constexpr std::uint16_t kCharHeight = 0x85;           // word: scan lines per character
inline constexpr std::uint16_t kEgaInfo = 0x87;  // byte: bit 0 cursor emulation off, bit 1 mono,
                                                 //       bits 5-6 memory code
inline constexpr std::uint16_t kEgaSwitches = 0x88;  // byte: feature and switch settings
inline constexpr std::uint16_t kVgaFlags = 0x89;     // byte (VGA): bit 4 400 scan lines,
                                                     //       bit 7 200; neither: 350

inline constexpr std::uint8_t kScrollLockBit = 0x10;
inline constexpr std::uint8_t kCtrlBreakBit = 0x80;
inline constexpr std::uint8_t kCursorEmulationOffBit = 0x01;
inline constexpr std::uint8_t kVga400LinesBit = 0x10;
inline constexpr std::uint8_t kVga200LinesBit = 0x80;

std::uint8_t readByte(std::uint16_t offset);
void writeByte(std::uint16_t offset, std::uint8_t value);
std::uint16_t readWord(std::uint16_t offset);
void writeWord(std::uint16_t offset, std::uint16_t value);

// The same fields of a given machine's hardware. Words wrap within segment 40h.
std::uint8_t readByte(const pc::Hardware& hardware, std::uint16_t offset);
void writeByte(pc::Hardware& hardware, std::uint16_t offset, std::uint8_t value);
std::uint16_t readWord(const pc::Hardware& hardware, std::uint16_t offset);
void writeWord(pc::Hardware& hardware, std::uint16_t offset, std::uint16_t value);

// Typed accessors for the fields the program and the frontends read.
inline std::uint8_t videoMode() { return readByte(kVideoMode); }
inline std::uint16_t columns() { return readWord(kColumns); }
inline std::uint16_t pageSize() { return readWord(kPageSize); }
inline std::uint16_t pageStart() { return readWord(kPageStart); }
inline std::uint8_t activePage() { return readByte(kActivePage); }
inline std::uint8_t rowsMinusOne() { return readByte(kRowsMinusOne); }
inline std::uint16_t charHeight() { return readWord(kCharHeight); }
inline std::uint16_t cursorPosition(std::uint8_t page) {
  return readWord(static_cast<std::uint16_t>(kCursorPositions + 2 * (page & 7)));
}
inline bool scrollLock() { return (readByte(kKeyboardFlags) & kScrollLockBit) != 0; }

inline std::uint16_t pageSize(const pc::Hardware& hw) { return readWord(hw, kPageSize); }
inline std::uint16_t pageStart(const pc::Hardware& hw) { return readWord(hw, kPageStart); }
inline std::uint8_t activePage(const pc::Hardware& hw) { return readByte(hw, kActivePage); }
inline std::uint16_t cursorPosition(const pc::Hardware& hw, std::uint8_t page) {
  return readWord(hw, static_cast<std::uint16_t>(kCursorPositions + 2 * (page & 7)));
}
inline void setScrollLock(bool on) {
  const std::uint8_t flags = readByte(kKeyboardFlags);
  writeByte(kKeyboardFlags, on ? (flags | kScrollLockBit) : (flags & ~kScrollLockBit));
}

}  // namespace bda
