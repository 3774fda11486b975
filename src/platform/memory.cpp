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
  if (count == 0 || at.offset + count > 0x10000) return false;
  const std::uint32_t first = at.linear();
  const std::uint32_t end = first + static_cast<std::uint32_t>(count);
  return end <= kMemorySize && (end <= kGraphicsStart || first >= kGraphicsEnd);
}

}  // namespace

std::uint8_t readByte(FarPtr at) {
  const std::uint32_t linear = at.linear();
  Machine& m = machine();
  if (inAdapterWindow(linear))
    return ega::cpuRead(m.ega, static_cast<std::uint16_t>(linear - kGraphicsStart));
  return m.memory.bytes[linear];
}

void writeByte(FarPtr at, std::uint8_t value) {
  const std::uint32_t linear = at.linear();
  Machine& m = machine();
  if (inAdapterWindow(linear)) {
    ega::cpuWrite(m.ega, static_cast<std::uint16_t>(linear - kGraphicsStart), value);
    return;
  }
  m.memory.bytes[linear] = value;
}

std::uint16_t readWord(FarPtr at) {
  const std::uint8_t low = readByte(at);
  const std::uint8_t high = readByte(at + 1);
  return static_cast<std::uint16_t>(high << 8 | low);
}

void writeWord(FarPtr at, std::uint16_t value) {
  writeByte(at, static_cast<std::uint8_t>(value & 0xFF));
  writeByte(at + 1, static_cast<std::uint8_t>(value >> 8));
}

void copyFromMemory(FarPtr from, void* to, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(to);
  if (plainBlock(from, count)) {
    TROLLDYP_ASSERT(from.linear() + count <= kMemorySize, "a block inside the memory image");
    std::memcpy(out, &machine().memory.bytes[from.linear()], count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = readByte(from + static_cast<std::uint32_t>(i));
}

void copyToMemory(FarPtr to, const void* from, std::size_t count) {
  const auto* in = static_cast<const std::uint8_t*>(from);
  if (plainBlock(to, count)) {
    TROLLDYP_ASSERT(to.linear() + count <= kMemorySize, "a block inside the memory image");
    std::memmove(&machine().memory.bytes[to.linear()], in, count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) writeByte(to + static_cast<std::uint32_t>(i), in[i]);
}

}  // namespace pc
