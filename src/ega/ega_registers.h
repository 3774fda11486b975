// Register writes of the EGA driver: one 16-bit output each, the register index in the low byte
// and the value in the high byte, to the sequencer, graphics controller or CRT controller.
#pragma once

#include <cstdint>

#include "platform/diagnostics.h"
#include "platform/ports.h"

// The registers behind each index port: sequencer 0..4, graphics controller 0..8, CRT controller
// 00h..18h. The indices are the driver's constants, so the checks fold away where they are inlined.
inline constexpr std::uint8_t kEgaSequencerRegisters = 5;
inline constexpr std::uint8_t kEgaGraphicsRegisters = 9;
inline constexpr std::uint8_t kEgaCrtcRegisters = 0x19;

inline void egaWriteSequencer(std::uint8_t index, std::uint8_t value) {
  TROLLDYP_ASSERT(index < kEgaSequencerRegisters, "a sequencer register the EGA has");
  pc::outw(pc::kSequencerIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}

inline void egaWriteGraphics(std::uint8_t index, std::uint8_t value) {
  TROLLDYP_ASSERT(index < kEgaGraphicsRegisters, "a graphics controller register the EGA has");
  pc::outw(pc::kGraphicsIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}

inline void egaWriteCrtc(std::uint8_t index, std::uint8_t value) {
  TROLLDYP_ASSERT(index < kEgaCrtcRegisters, "a CRT controller register the EGA has");
  pc::outw(pc::kCrtcIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}
