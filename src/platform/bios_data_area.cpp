#include "platform/bios_data_area.h"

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

}  // namespace bda
