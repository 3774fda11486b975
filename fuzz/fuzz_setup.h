// What the fuzz targets of the file code share: one machine booted once on a drive in memory, and
// the input put into a file on it, so that no run touches the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/memory_drive.h"
#include "platform/machine.h"

// The drive in memory that the fuzz targets' machines are booted on.
inline const std::shared_ptr<host::MemoryDrive>& fuzzDrive() {
  static const auto drive = std::make_shared<host::MemoryDrive>();
  return drive;
}

// A machine on the fuzz drive.
inline pc::MachineConfig fuzzMachine() {
  pc::MachineConfig config;
  config.drive = fuzzDrive();
  return config;
}

// Boots the machine at the first input.
inline void fuzzBootOnce() {
  static const bool booted = [] {
    pc::boot(fuzzMachine());
    return true;
  }();
  (void)booted;
}

// The input as the file `name` of the drive (any earlier file of that name is replaced).
inline void fuzzPutFile(const char* name, const std::uint8_t* data, std::size_t size) {
  fuzzDrive()->put(name, std::vector<std::uint8_t>(data, data + size));
}
