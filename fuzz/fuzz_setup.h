// What both fuzz targets need: one machine booted once, a private directory that stands for the
// DOS current directory while an input runs, and a way to put the input into a file there.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/machine.h"

// Makes the private directory current for one input and returns to the fuzzer's own directory
// afterwards, where the corpus paths it was given are relative to.
class FuzzDirectory {
 public:
  FuzzDirectory() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory());
  }
  ~FuzzDirectory() { std::filesystem::current_path(previous_); }
  FuzzDirectory(const FuzzDirectory&) = delete;
  FuzzDirectory& operator=(const FuzzDirectory&) = delete;

 private:
  static const std::filesystem::path& directory() {
    static const std::filesystem::path path = [] {
      pc::boot(pc::MachineConfig{});
      static char pattern[] = "/tmp/trolldyp-fuzz-XXXXXX";
      if (!mkdtemp(pattern)) std::abort();
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
      });
      return std::filesystem::path(pattern);
    }();
    return path;
  }
  std::filesystem::path previous_;
};

inline void fuzzWriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}
