// The I/O ports of the virtual PC: the EGA adapter's sequencer (3C4h/3C5h), graphics controller
// (3CEh/3CFh), CRT controller (3D4h/3D5h, or 3B4h/3B5h in monochrome operation) and input status
// register (3DAh, or 3BAh).
//
// A 16-bit output is the index in the low byte to the index port and the value in the high byte to
// the data port, as on the hardware. Writes to other ports are ignored; reads of other ports give
// FFh. Writes to unemulated registers are ignored. Reading an index port gives the index, reading a
// data port the selected register (FFh for an unemulated one); registers keep only the bits they
// have (map mask 4 bits, read map select 2, …), and index ports only the bits they decode
// (sequencer 3, graphics controller 4, CRT controller 5). The CRT controller and input status
// register answer at 3B4h/3B5h/3BAh in mode 7 and at 3D4h/3D5h/3DAh otherwise; the other
// addresses are then not decoded. Each read of input status toggles bits 0 and 3, starting from 0,
// so the first read reports vertical retrace.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t kSequencerDataPort = 0x3C5;
inline constexpr std::uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr std::uint16_t kGraphicsDataPort = 0x3CF;
inline constexpr std::uint16_t kCrtcIndexPort = 0x3D4;
inline constexpr std::uint16_t kCrtcDataPort = 0x3D5;
inline constexpr std::uint16_t kMonoCrtcIndexPort = 0x3B4;
inline constexpr std::uint16_t kMonoCrtcDataPort = 0x3B5;
inline constexpr std::uint16_t kInputStatusPort = 0x3DA;
inline constexpr std::uint16_t kMonoInputStatusPort = 0x3BA;

// Register indices.
inline constexpr std::uint8_t kSeqMapMask = 0x02;
inline constexpr std::uint8_t kGcSetReset = 0x00;
inline constexpr std::uint8_t kGcEnableSetReset = 0x01;
inline constexpr std::uint8_t kGcColourCompare = 0x02;
inline constexpr std::uint8_t kGcDataRotate = 0x03;
inline constexpr std::uint8_t kGcReadMapSelect = 0x04;
inline constexpr std::uint8_t kGcMode = 0x05;
inline constexpr std::uint8_t kGcMiscellaneous = 0x06;
inline constexpr std::uint8_t kGcColourDontCare = 0x07;
inline constexpr std::uint8_t kGcBitMask = 0x08;
inline constexpr std::uint8_t kCrtcCursorStart = 0x0A;
inline constexpr std::uint8_t kCrtcCursorEnd = 0x0B;
inline constexpr std::uint8_t kCrtcStartHigh = 0x0C;
inline constexpr std::uint8_t kCrtcStartLow = 0x0D;
inline constexpr std::uint8_t kCrtcCursorHigh = 0x0E;
inline constexpr std::uint8_t kCrtcCursorLow = 0x0F;
inline constexpr std::uint8_t kCrtcUnderline = 0x14;

// Input status bit 3: vertical retrace.
inline constexpr std::uint8_t kVerticalRetraceBit = 0x08;

void outb(std::uint16_t port, std::uint8_t value);   // OUT DX, AL
void outw(std::uint16_t port, std::uint16_t value);  // OUT DX, AX: low byte to port, high to port+1
std::uint8_t inb(std::uint16_t port);                // IN AL, DX

}  // namespace pc
