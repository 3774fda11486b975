// Register writes of the EGA driver: one 16-bit output each, the register index in the low byte
// and the value in the high byte, to the sequencer, graphics controller or CRT controller.
#pragma once

#include <cstdint>

#include "platform/ports.h"

inline void egaWriteSequencer(std::uint8_t index, std::uint8_t value) {
  pc::outw(pc::kSequencerIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}

inline void egaWriteGraphics(std::uint8_t index, std::uint8_t value) {
  pc::outw(pc::kGraphicsIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}

inline void egaWriteCrtc(std::uint8_t index, std::uint8_t value) {
  pc::outw(pc::kCrtcIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}
