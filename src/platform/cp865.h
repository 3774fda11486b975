// Code page 865 (MS-DOS Nordic): the character set of the PC's screen, keyboard and file names.
//
// Provides the full table to and from Unicode, the glyphs the screen shows for the control codes
// 01h..1Fh and 7Fh, UTF-8 decoding and encoding, and the compile-time literal `_cp` that turns the
// program's UTF-8 texts into code page 865 bytes:
//
//     conPrintf(" %s\r\n", "Vis nåværende bilde"_cp);   // a const char* to static cp865 bytes
//
// A character that code page 865 lacks is a compile error. Code page 865 is code page 437 with
// three places changed: 9Bh ø, 9Dh Ø and AFh ¤.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp865 {

// Unicode code points of the bytes 80h..FFh.
inline constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// What the PC's character generator shows for the control codes 00h..1Fh (00h is blank).
inline constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char32_t kDeleteGlyph = 0x2302;  // 7Fh, the "house"

// The Unicode character of a byte: ASCII for 00h..7Fh (controls stay controls), the table above it.
constexpr char32_t toUnicode(std::uint8_t byte) {
  return byte < 0x80 ? char32_t(byte) : kHighHalf[byte - 0x80];
}

// What the screen shows for a byte: like toUnicode, but 00h is a blank and 01h..1Fh and 7Fh are
// the PC's symbols (☺ ☻ ♥ … ⌂).
constexpr char32_t displayGlyph(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return kDeleteGlyph;
  return toUnicode(byte);
}

// The code page 865 byte of a Unicode character, if it has one.
constexpr std::optional<std::uint8_t> fromUnicode(char32_t c) {
  if (c < 0x80) return std::uint8_t(c);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == c) return std::uint8_t(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 character starting at text[pos] (pos < text.size()); advances pos. Malformed
// input gives nullopt and advances pos by at least one byte: a stray continuation byte, a cut
// sequence, an overlong form (so that no other byte sequence can stand for "/" or "."), a
// surrogate, or a value above U+10FFFF.
constexpr std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return char32_t(lead);
  int extra = 0;
  char32_t c = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
    smallest = 0x10000;
  } else return std::nullopt;
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++pos;
  }
  if (c < smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  return c;
}

// The capital of a code page 865 letter, the way DOS upper-cases file names here: a..z become
// A..Z, and the accented small letters that have their capital in the code page become it
// (æ ø å ä ö ü é ç ñ → Æ Ø Å Ä Ö Ü É Ç Ñ). Every other byte, including small letters whose
// capital the code page lacks (â, à, ß, …), stays as it is.
constexpr std::uint8_t toUpper(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - ('a' - 'A'));
  if (byte < 0x80) return byte;
  const char32_t c = toUnicode(byte);
  // Latin-1 small letters U+00E0..U+00FE (without ÷) have their capitals 20h below.
  if (c < 0x00E0 || c > 0x00FE || c == 0x00F7) return byte;
  const auto capital = fromUnicode(c - 0x20);
  return capital ? *capital : byte;
}

// Appends the UTF-8 form of c to out.
void appendUtf8(std::string& out, char32_t c);

// Converts UTF-8 text to code page 865 bytes; nullopt when a character is missing or the text is
// not UTF-8.
std::optional<std::string> fromUtf8(std::string_view utf8);

// Converts code page 865 bytes to UTF-8 (controls stay controls).
std::string toUtf8(std::string_view cp865Bytes);

// --- compile-time conversion of the program's texts ---------------------------------------------

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

// Number of code page 865 bytes a UTF-8 literal turns into (without the terminating zero).
template <Utf8Literal S>
consteval std::size_t convertedLength() {
  std::size_t pos = 0, count = 0;
  const auto text = S.view();
  while (pos < text.size()) {
    const auto c = decodeUtf8(text, pos);
    if (!c || !fromUnicode(*c)) throw "text has a character outside code page 865";
    ++count;
  }
  return count;
}

template <Utf8Literal S>
struct Converted {
  static constexpr std::size_t size = convertedLength<S>();
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t pos = 0, i = 0;
    const auto text = S.view();
    while (pos < text.size()) out[i++] = static_cast<char>(*fromUnicode(*decodeUtf8(text, pos)));
    out[i] = '\0';
    return out;
  }();
};

}  // namespace cp865

// "…"_cp: the code page 865 form of a UTF-8 literal, as a zero-terminated const char* to static
// bytes.
template <cp865::Utf8Literal S>
constexpr const char* operator""_cp() {
  return cp865::Converted<S>::bytes.data();
}
