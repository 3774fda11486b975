// What both fuzz targets need: one machine booted once, in a private current directory, and a
// way to put the input into a file there.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/machine.h"

inline void fuzzBootOnce() {
  static const bool booted = [] {
    pc::boot(pc::MachineConfig{});
    char pattern[] = "/tmp/trolldyp-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::filesystem::current_path(pattern);
    return true;
  }();
  (void)booted;
}

inline void fuzzWriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}
