/*
 * Turns segment:offset addresses into accesses to a machine's memory image, or to its EGA adapter
 * when the linear address falls in the A000h window. The byte functions make that choice; words
 * and irregular blocks are built from them and so inherit it, while plain blocks are copied
 * straight from or to the image. The versions without a hardware parameter work on the current
 * machine, so a boot must come first.
 */
#include "platform/memory.h"

#include <cstring>

#include "platform/diagnostics.h"
#include "platform/machine.h"

namespace pc {
namespace {

constexpr std::uint32_t kGraphicsStart = std::uint32_t(kGraphicsSegment) << 4;
constexpr std::uint32_t kGraphicsEnd = kGraphicsStart + kPlaneSize;

bool inAdapterWindow(std::uint32_t linear) {
  return linear >= kGraphicsStart && linear < kGraphicsEnd;
}

// Whether count bytes from `at` are plain memory in one piece: no wrap of the offset within the
// segment or of the address at 1 MiB, and no byte in the adapter window. Such blocks are moved
// at once; the others byte by byte.
bool plainBlock(FarPtr at, std::size_t count) {
  // From offset FFF0h, 16 bytes end at 10000h and pass; a 17th would wrap to offset 0, so that
  // block goes byte by byte.
  if (count == 0 || at.offset + count > 0x10000) return false;
  const std::uint32_t first = at.linear();
  const std::uint32_t end = first + static_cast<std::uint32_t>(count);
  // The segment check alone is not enough: 17 bytes at FFFF:0000 stay within their segment, but
  // end at 100001h, past the image.
  return end <= kMemorySize && (end <= kGraphicsStart || first >= kGraphicsEnd);
}

}  // namespace

std::uint8_t readByte(Hardware& hardware, FarPtr at) {
  const std::uint32_t linear = at.linear();
  if (inAdapterWindow(linear))
    return ega::cpuRead(hardware.ega, static_cast<std::uint16_t>(linear - kGraphicsStart));
  return hardware.memory.bytes[linear];
}

void writeByte(Hardware& hardware, FarPtr at, std::uint8_t value) {
  const std::uint32_t linear = at.linear();
  if (inAdapterWindow(linear)) {
    ega::cpuWrite(hardware.ega, static_cast<std::uint16_t>(linear - kGraphicsStart), value);
    return;
  }
  hardware.memory.bytes[linear] = value;
}

std::uint16_t readWord(Hardware& hardware, FarPtr at) {
  const std::uint8_t low = readByte(hardware, at);
  // In the adapter window each byte read loads the latches, so reading the high byte last leaves
  // them holding the planes at the second address.
  const std::uint8_t high = readByte(hardware, at + 1);
  return static_cast<std::uint16_t>(high << 8 | low);
}

void writeWord(Hardware& hardware, FarPtr at, std::uint16_t value) {
  writeByte(hardware, at, static_cast<std::uint8_t>(value & 0xFF));
  writeByte(hardware, at + 1, static_cast<std::uint8_t>(value >> 8));
}

// The current machine's entry points.

std::uint8_t readByte(FarPtr at) { return readByte(machine(), at); }
void writeByte(FarPtr at, std::uint8_t value) { writeByte(machine(), at, value); }
std::uint16_t readWord(FarPtr at) { return readWord(machine(), at); }
void writeWord(FarPtr at, std::uint16_t value) { writeWord(machine(), at, value); }

void copyFromMemory(FarPtr from, void* to, std::size_t count) {
  Hardware& hardware = machine();
  auto* out = static_cast<std::uint8_t*>(to);
  if (plainBlock(from, count)) {
    TROLLDYP_ASSERT(from.linear() + count <= kMemorySize, "a block inside the memory image");
    std::memcpy(out, &hardware.memory.bytes[from.linear()], count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i)
    out[i] = readByte(hardware, from + static_cast<std::uint32_t>(i));
}

void copyToMemory(FarPtr to, const void* from, std::size_t count) {
  Hardware& hardware = machine();
  const auto* in = static_cast<const std::uint8_t*>(from);
  if (plainBlock(to, count)) {
    TROLLDYP_ASSERT(to.linear() + count <= kMemorySize, "a block inside the memory image");
    // Unlike memcpy, memmove also allows a source that lies in the image itself and overlaps the
    // destination.
    std::memmove(&hardware.memory.bytes[to.linear()], in, count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i)
    writeByte(hardware, to + static_cast<std::uint32_t>(i), in[i]);
}

}  // namespace pc
