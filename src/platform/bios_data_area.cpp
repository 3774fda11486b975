/*
 * Reads and writes BIOS data area fields by their offset in segment 40h. Calls without a hardware
 * argument go through the pc memory functions, while those given a machine's hardware index its
 * memory image directly, their words being built from two byte accesses.
 */
#include "platform/bios_data_area.h"

#include "platform/machine.h"
#include "platform/memory.h"

namespace bda {

std::uint8_t readByte(std::uint16_t offset) { return pc::readByte({pc::kBiosDataSegment, offset}); }
void writeByte(std::uint16_t offset, std::uint8_t value) {
  pc::writeByte({pc::kBiosDataSegment, offset}, value);
}
std::uint16_t readWord(std::uint16_t offset) {
  return pc::readWord({pc::kBiosDataSegment, offset});
}
void writeWord(std::uint16_t offset, std::uint16_t value) {
  pc::writeWord({pc::kBiosDataSegment, offset}, value);
}

// Segment 40h is plain memory (never the adapter window), so it is read straight from the image.
std::uint8_t readByte(const pc::Hardware& hardware, std::uint16_t offset) {
  // The far pointer turns segment and offset into an index: 40h:17h is byte 417h.
  return hardware.memory.bytes[pc::FarPtr{pc::kBiosDataSegment, offset}.linear()];
}
void writeByte(pc::Hardware& hardware, std::uint16_t offset, std::uint8_t value) {
  hardware.memory.bytes[pc::FarPtr{pc::kBiosDataSegment, offset}.linear()] = value;
}
std::uint16_t readWord(const pc::Hardware& hardware, std::uint16_t offset) {
  // Low byte first: 1Eh followed by 00h reads as 001Eh. At offset FFFFh the cast brings the high
  // byte's offset back to 0.
  const std::uint8_t low = readByte(hardware, offset);
  const std::uint8_t high = readByte(hardware, static_cast<std::uint16_t>(offset + 1));
  return static_cast<std::uint16_t>(high << 8 | low);
}
void writeWord(pc::Hardware& hardware, std::uint16_t offset, std::uint16_t value) {
  // Must mirror the byte order of readWord: 03D4h is stored as D4h, then 03h.
  writeByte(hardware, offset, static_cast<std::uint8_t>(value & 0xFF));
  writeByte(hardware, static_cast<std::uint16_t>(offset + 1),
            static_cast<std::uint8_t>(value >> 8));
}

}  // namespace bda
