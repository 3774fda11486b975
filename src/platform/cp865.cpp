/*
 * Converts whole strings between UTF-8 and code page 865, one character at a time, on top of the
 * header's constexpr functions.
 */
#include "platform/cp865.h"

namespace cp865 {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For ø, U+00F8, the top bits are 3 and the low six 38h, giving the bytes C3h B8h.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Moves pos on by at least one byte; the first character that fails discards the whole result.
    const auto c = decodeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    const auto byte = fromUnicode(*c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string toUtf8(std::string_view cp865Bytes) {
  std::string out;
  for (const char ch : cp865Bytes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

}  // namespace cp865
