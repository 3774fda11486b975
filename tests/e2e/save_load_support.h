// What the end-to-end tests of the save and load commands and the new-values dialog share: the
// dump's text and pixels, and picture files made or taken apart with the program's own codec, run
// in this test process on a machine of its own, in the test's folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/picture_file.h"
#include "host/memory_drive.h"
#include "platform/machine.h"

namespace e2e {

using Bytes = std::vector<std::uint8_t>;

inline nlohmann::json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Row y (1-based) of a text-mode dump, as UTF-8.
inline std::string dumpRow(const nlohmann::json& dump, int y) {
  return dump["text"][y - 1].get<std::string>();
}

// count cells from (x, y), 1-based, of a text-mode dump, as UTF-8 (each cell is one character).
inline std::string dumpText(const nlohmann::json& dump, int x, int y, int count) {
  const std::string row = dumpRow(dump, y);
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t n = 1;
    while (i + n < row.size() && (static_cast<unsigned char>(row[i + n]) & 0xC0) == 0x80) ++n;
    cells.push_back(row.substr(i, n));
    i += n;
  }
  std::string out;
  for (int c = x - 1; c < x - 1 + count && c < static_cast<int>(cells.size()); ++c) out += cells[c];
  return out;
}

// As many cells from (x, y) as the expected text has characters, to compare with it.
inline std::string dumpTextLike(const nlohmann::json& dump, int x, int y,
                                const std::string& expected) {
  int characters = 0;
  for (unsigned char c : expected) characters += (c & 0xC0) != 0x80;
  return dumpText(dump, x, y, characters);
}

// The attribute of cell (x, y), 1-based, of a text-mode dump.
inline int dumpAttr(const nlohmann::json& dump, int x, int y) {
  return std::stoi(dump["attributes"][y - 1].get<std::string>().substr((x - 1) * 2, 2), nullptr,
                   16);
}

// Rows 0 .. lines - 1 of a graphics-mode dump packed as picture rows: two pixels a byte, the even
// pixel in the high nibble.
inline Bytes dumpPictureRows(const nlohmann::json& dump, int lines) {
  Bytes rows;
  for (int r = 0; r < lines; ++r) {
    const std::string pixels = dump["pixels"][r].get<std::string>();
    for (std::size_t x = 0; x < pixels.size(); x += 2)
      rows.push_back(static_cast<std::uint8_t>(std::stoi(pixels.substr(x, 2), nullptr, 16)));
  }
  return rows;
}

inline Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The values a picture file's header carries.
struct HeaderValues {
  std::int16_t version = currentFormatVersion;
  std::int16_t linesDone = 0;
  std::int16_t maxIter = 320;
  double xMin = -2.11, xMax = 1.12, yMin = -1.25, yMax = 1.25;
  std::uint32_t timeUsed = 0;
};

inline Bytes headerBytes(const HeaderValues& v) {
  FileHeader header{};
  std::memcpy(header.fileSignature, kFileSignature, kSignatureSize);
  header.version = v.version;
  header.timeUsed = v.timeUsed;
  header.xMin = v.xMin;
  header.xMax = v.xMax;
  header.yMin = v.yMin;
  header.yMax = v.yMax;
  header.maxIter = v.maxIter;
  header.linesDone = v.linesDone;
  std::uint8_t bytes[kFileHeaderSize];
  encodeFileHeader(header, bytes);
  return Bytes(bytes, bytes + kFileHeaderSize);
}

inline FileHeader parseHeader(const Bytes& file) {
  std::uint8_t bytes[kFileHeaderSize] = {};
  std::memcpy(bytes, file.data(), std::min<std::size_t>(file.size(), kFileHeaderSize));
  return decodeFileHeader(bytes);
}

// The program's own codec, run in this process on a machine of its own, with its files on a drive
// in memory.
class Codec {
 public:
  Codec() {
    pc::MachineConfig config;
    config.drive = drive_;
    pc::boot(config);
    EXPECT_EQ(lzwInit(13, 100000), 0);
  }
  ~Codec() { lzwFree(); }

  // The version-2 body of these row bytes, as the save command writes it behind the header.
  Bytes encode(const Bytes& rows) {
    source() = &rows;
    position() = 0;
    EXPECT_EQ(bitCreate("ENCODED.TMP"), 0);
    EXPECT_EQ(bitSeekWrite(0), 0);
    EXPECT_EQ(encodePictureBody(next), 0);
    const Bytes body = drive_->bytes("ENCODED.TMP").value_or(Bytes{});
    drive_->clear();
    return body;
  }

  // A version-2 picture file of these values and rows.
  Bytes pictureFile(HeaderValues values, const Bytes& rows) {
    values.linesDone = static_cast<std::int16_t>(rows.size() / 320);
    Bytes file = headerBytes(values);
    const Bytes body = encode(rows);
    file.insert(file.end(), body.begin(), body.end());
    return file;
  }

 private:
  static const Bytes*& source() {
    static const Bytes* bytes = nullptr;
    return bytes;
  }
  static std::size_t& position() {
    static std::size_t at = 0;
    return at;
  }
  static int next() { return position() < source()->size() ? (*source())[position()++] : -1; }

  std::shared_ptr<host::MemoryDrive> drive_ = std::make_shared<host::MemoryDrive>();
};

// A version-0 picture file: each row as a RowRecord whose first bytes, all equal, are one repeat
// run and whose rest goes in literal runs of at most 128 bytes.
inline Bytes rowRecordFile(HeaderValues values, const Bytes& rows, int repeatLength) {
  values.version = 0;
  values.linesDone = static_cast<std::int16_t>(rows.size() / 320);
  Bytes file = headerBytes(values);
  for (std::size_t r = 0; r < rows.size() / 320; ++r) {
    const std::uint8_t* row = rows.data() + r * 320;
    Bytes packed = {static_cast<std::uint8_t>(128 + repeatLength), row[0]};
    for (int i = repeatLength; i < 320;) {
      const int k = std::min(128, 320 - i);
      packed.push_back(static_cast<std::uint8_t>(k));
      packed.insert(packed.end(), row + i, row + i + k);
      i += k;
    }
    file.push_back(static_cast<std::uint8_t>(packed.size()));
    file.push_back(static_cast<std::uint8_t>(packed.size() >> 8));
    file.insert(file.end(), packed.begin(), packed.end());
  }
  return file;
}

// Rows of a test pattern: the first 40 bytes of row r are r, the rest vary along the row.
inline Bytes patternRows(int lines) {
  Bytes rows;
  for (int r = 0; r < lines; ++r)
    for (int i = 0; i < 320; ++i)
      rows.push_back(
          static_cast<std::uint8_t>(i < 40 ? r : (r * 7 + i * 13 + (i * i >> 4)) & 0xFF));
  return rows;
}

// The names in a folder, sorted.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
