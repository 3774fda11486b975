// The PC's real-mode address space: a 1 MiB memory image addressed by segment:offset.
//
// The BIOS data area (segment 40h), text memory (B000h for mode 7, B800h otherwise) and everything
// else live in the image. The 64 KiB window at A000h is not memory: reads and writes there go
// through the EGA adapter's CPU read and write paths (latches, set/reset, bit mask, map mask, read
// map select), exactly like the hardware, on the current machine. Not emulated: expanded or
// extended memory, the A20 line (addresses wrap at 1 MiB), video memory mapping other than A000h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::uint32_t kMemorySize = 1u << 20;

// A real-mode far address. Offsets wrap within the segment.
struct FarPtr {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  constexpr std::uint32_t linear() const {
    return ((std::uint32_t(segment) << 4) + offset) & (kMemorySize - 1);
  }
  constexpr FarPtr operator+(std::uint32_t bytes) const {
    return {segment, static_cast<std::uint16_t>(offset + bytes)};
  }
  constexpr bool operator==(const FarPtr&) const = default;
};

inline constexpr std::uint16_t kGraphicsSegment = 0xA000;    // EGA planes, through the adapter
inline constexpr std::uint16_t kMonoTextSegment = 0xB000;    // text memory in mode 7
inline constexpr std::uint16_t kColourTextSegment = 0xB800;  // text memory in the other text modes
inline constexpr std::uint16_t kBiosDataSegment = 0x0040;

// The memory image of one machine (part of pc::Machine).
struct Memory {
  std::array<std::uint8_t, kMemorySize> bytes{};

  bool operator==(const Memory&) const = default;
};

struct Hardware;

// Byte and word access on the current machine. Words are little-endian; a word access at the last
// offset of a segment wraps to offset 0 of the same segment. Addresses A0000h..AFFFFh reach the
// EGA adapter's CPU path (a read loads the latches).
std::uint8_t readByte(FarPtr at);
void writeByte(FarPtr at, std::uint8_t value);
std::uint16_t readWord(FarPtr at);
void writeWord(FarPtr at, std::uint16_t value);

// Block moves between the current machine's memory and the host (byte by byte through the same
// paths as readByte/writeByte, so they also work on the adapter window).
void copyFromMemory(FarPtr from, void* to, std::size_t count);
void copyToMemory(FarPtr to, const void* from, std::size_t count);

// The same on a given machine's hardware.
std::uint8_t readByte(Hardware& hardware, FarPtr at);
void writeByte(Hardware& hardware, FarPtr at, std::uint8_t value);
std::uint16_t readWord(Hardware& hardware, FarPtr at);
void writeWord(Hardware& hardware, FarPtr at, std::uint16_t value);

}  // namespace pc
