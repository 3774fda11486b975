// Shared fixture of the picture-file tests: a fresh machine, a private current directory for the
// files, the LZW tables, and helpers to put bytes into files and take them out again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "files/bit_stream.h"
#include "files/lzw.h"
#include "platform/machine.h"
#include "support/program_fixture.h"

using Bytes = std::vector<std::uint8_t>;

class FilesTest : public FreshProgram {
 public:
  static void writeFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 protected:
  void SetUp() override { bootWith(pc::MachineConfig{}); }

  // Boots a machine of this configuration in a fresh temporary directory.
  void bootWith(const pc::MachineConfig& config) {
    leaveDirectory();
    startProgram(config);
    char pattern[] = "/tmp/trolldyp-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }

  void TearDown() override {
    bitCloseRead();
    bitCloseWrite();
    lzwFree();
    leaveDirectory();
  }

 private:
  void leaveDirectory() {
    if (directory_.empty()) return;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
    directory_.clear();
  }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// A code and the width it is written at.
struct WidthCode {
  std::uint16_t code;
  int width;
};

// The codes of an LZW stream in file bytes, read the way the format defines: 9 bits after each
// clearCode, one bit more after each growCode, up to endCode or the end of the bytes.
inline std::vector<WidthCode> parseCodes(const Bytes& bytes) {
  std::vector<WidthCode> codes;
  std::size_t bit = 0;
  int width = 9;
  while (bit + width <= bytes.size() * 8) {
    std::uint16_t code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      code = static_cast<std::uint16_t>(code << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1));
    codes.push_back({code, width});
    if (code == endCode) break;
    if (code == growCode) ++width;
    if (code == clearCode) width = 9;
  }
  return codes;
}

// Packs codes into bytes most significant bit first, as the bit writer does, with zero padding.
inline Bytes packCodes(const std::vector<WidthCode>& codes) {
  Bytes bytes;
  std::size_t bit = 0;
  for (const WidthCode& c : codes) {
    for (int i = c.width - 1; i >= 0; --i, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      if ((c.code >> i) & 1)
        bytes.back() = static_cast<std::uint8_t>(bytes.back() | 0x80 >> (bit % 8));
    }
  }
  return bytes;
}

// A byte source over a vector and a byte sink with a capacity, for the codec's plain callbacks.
struct ByteFeed {
  static inline const Bytes* data = nullptr;
  static inline std::size_t position = 0;
  static void start(const Bytes& bytes) {
    data = &bytes;
    position = 0;
  }
  static int next() { return position < data->size() ? (*data)[position++] : -1; }
};

struct ByteCollector {
  static inline Bytes received;
  static inline std::size_t capacity = 0;
  static void start(std::size_t limit) {
    received.clear();
    capacity = limit;
  }
  static int take(std::uint8_t byte) {
    if (received.size() >= capacity) return -1;
    received.push_back(byte);
    return 0;
  }
};
