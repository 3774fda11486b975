// Shared fixture of the picture-file tests: a fresh machine on a drive of its own (in memory, or a
// fresh temporary folder for the tests that need the disk), the LZW tables, and helpers to put
// bytes into the drive's files and take them out again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "files/bit_stream.h"
#include "files/lzw.h"
#include "host/folder_drive.h"
#include "host/memory_drive.h"
#include "platform/machine.h"
#include "support/program_fixture.h"

using Bytes = std::vector<std::uint8_t>;

class FilesTest : public FreshProgram {
 public:
  // The files of the machine's drive, reached through the drive as the DOS reaches them.
  static void writeFile(const std::string& name, const Bytes& bytes) {
    host::Drive& drive = *pc::machine().drive;
    auto file = drive.open(name, host::Access::Write, host::Creation::Truncate);
    if (!file) file = drive.open(name, host::Access::Write, host::Creation::New);
    ASSERT_TRUE(file) << name;
    ASSERT_EQ(file->write(bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
    ASSERT_TRUE(file->close());
  }

  static Bytes readFile(const std::string& name) {
    auto file = pc::machine().drive->open(name, host::Access::Read, host::Creation::None);
    Bytes bytes;
    if (!file) return bytes;
    std::uint8_t chunk[4096];
    for (long got; (got = file->read(chunk, sizeof chunk)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
  }

  static std::size_t fileSize(const std::string& name) { return readFile(name).size(); }
  // Cuts the file to its first `size` bytes.
  static void resizeFile(const std::string& name, std::size_t size) {
    Bytes bytes = readFile(name);
    bytes.resize(size);
    writeFile(name, bytes);
  }
  static void removeFile(const std::string& name) { pc::machine().drive->remove(name); }

  // The names of the drive's folder, sorted.
  static std::vector<std::string> folderNames() {
    std::vector<std::string> names;
    for (const host::DriveEntry& entry : pc::machine().drive->list()) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }

 protected:
  void SetUp() override { bootWith(pc::MachineConfig{}); }

  // Whether the drive is a fresh temporary folder on the disk (else it is in memory).
  virtual bool onDisk() const { return false; }

  // Boots a machine of this configuration on a fresh drive.
  void bootWith(pc::MachineConfig config) {
    leaveDirectory();
    if (onDisk()) {
      char pattern[] = "/tmp/trolldyp-files-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      directory_ = pattern;
      config.drive = host::FolderDrive::open(directory_.string());
      ASSERT_TRUE(config.drive);
    } else {
      config.drive = std::make_shared<host::MemoryDrive>();
    }
    startProgram(config);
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
    std::filesystem::remove_all(directory_);
    directory_.clear();
  }

  std::filesystem::path directory_;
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
