// The PNG writer of the build without libpng and zlib (the WebAssembly build): the same 8-bit RGB
// files as frontend/png/png_file.cpp writes, pixel for pixel, with the image data in stored
// (uncompressed) deflate blocks. Reading PNG files is left to the native build's tests.

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "frontend/png/png_file.h"
#include "host/whole_file.h"

namespace png {
namespace {

constexpr std::size_t kStoredBlockMax = 65535;

std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = crcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const char (&type)[5], const std::string& data) {
  putBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  putBig32(out,
           crc32(reinterpret_cast<const std::uint8_t*>(out.data() + start), out.size() - start));
}

// The zlib stream of `raw` in stored blocks, with its Adler-32 check.
std::string storedZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t pos = 0;
  do {
    const std::size_t length = std::min(kStoredBlockMax, raw.size() - pos);
    const bool last = pos + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, pos, length);
    pos += length;
  } while (pos < raw.size());
  putBig32(out, b << 16 | a);
  return out;
}

}  // namespace

std::optional<std::string> encodePng(const render::Frame& frame, std::string& error) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() != std::size_t(frame.width) * std::size_t(frame.height) * 3) {
    error = "the frame is empty";
    return std::nullopt;
  }
  std::string header;
  putBig32(header, static_cast<std::uint32_t>(frame.width));
  putBig32(header, static_cast<std::uint32_t>(frame.height));
  header += "\x08\x02";            // 8 bits a sample, RGB
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  // Every row with filter 0 (none) before its pixels.
  const std::size_t rowBytes = std::size_t(frame.width) * 3;
  std::string raw;
  raw.reserve((rowBytes + 1) * std::size_t(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(frame.rgb.data()) + std::size_t(y) * rowBytes,
               rowBytes);
  }
  std::string out = "\x89PNG\r\n\x1a\n";
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", storedZlib(raw));
  putChunk(out, "IEND", "");
  return out;
}

bool writePng(const std::string& path, const render::Frame& frame, std::string& error,
              const host::Folder& folder) {
  const auto bytes = encodePng(frame, error);
  if (!bytes) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  if (!host::writeWhole(folder, path, *bytes)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<render::Frame> readPng(const std::string& path, std::string& error) {
  error = "cannot read " + path + ": this build reads no PNG files";
  return std::nullopt;
}

}  // namespace png
