// What the fuzz targets of the file code share: one machine booted once, and the input put into a
// file that the virtual DOS holds in memory, so that no run touches the disk.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"

// Boots the machine at the first input.
inline void fuzzBootOnce() {
  static const bool booted = [] {
    pc::boot(pc::MachineConfig{});
    return true;
  }();
  (void)booted;
}

// The input as the memory file `name` (any earlier file of that name is replaced).
inline void fuzzPutFile(const char* name, const std::uint8_t* data, std::size_t size) {
  dos::putMemoryFile(name, std::vector<std::uint8_t>(data, data + size));
}
