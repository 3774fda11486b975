/*
 * Checks the translation between code page 865 bytes, Unicode and UTF-8, the _cp literals built on
 * it, the screen glyphs and upper-casing. Conversions to the code page can fail and then give an
 * empty result, while each of the 256 bytes has a Unicode character. Text is compared as raw
 * bytes, so expected strings are spelled out by value.
 */
#include "platform/cp865.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints so that values above 0x7F can be listed without a cast at each call.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(Cp865, EveryByteRoundTripsThroughUnicodeAndUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    // An empty result never equals a byte, so a missing mapping fails here, as do two bytes
    // sharing one character.
    EXPECT_EQ(cp865::fromUnicode(cp865::toUnicode(byte)), byte) << b;
    all += static_cast<char>(b);
  }
  EXPECT_EQ(cp865::fromUtf8(cp865::toUtf8(all)), all);
}

TEST(Cp865, DiffersFromCodePage437InThreePlaces) {
  EXPECT_EQ(cp865::toUnicode(0x9B), U'ø');
  EXPECT_EQ(cp865::toUnicode(0x9D), U'Ø');
  EXPECT_EQ(cp865::toUnicode(0xAF), U'¤');
  // Their code page 437 characters are absent here.
  EXPECT_FALSE(cp865::fromUnicode(U'¢'));
  EXPECT_FALSE(cp865::fromUnicode(U'¥'));
  EXPECT_FALSE(cp865::fromUnicode(U'»'));
}

TEST(Cp865, LiteralGivesTheCodePageBytes) {
  EXPECT_EQ(std::string("Vis nåværende bilde"_cp),
            "Vis n" + bytes({0x86}) + "v" + bytes({0x91}) + "rende bilde");
  EXPECT_EQ(std::string("ÆØÅæøå"_cp), bytes({0x92, 0x9D, 0x8F, 0x91, 0x9B, 0x86}));
  EXPECT_EQ(std::string("╔═╗ ░"_cp), bytes({0xC9, 0xCD, 0xBB, 0x20, 0xB0}));
  EXPECT_EQ(std::string(" Avbryt\r\n"_cp), " Avbryt\r\n");
}

TEST(Cp865, Utf8ConversionRejectsWhatIsNotInTheCodePageOrNotUtf8) {
  EXPECT_EQ(cp865::toUtf8(bytes({0x92, 0x9D, 0x8F})), "ÆØÅ");
  EXPECT_EQ(cp865::fromUtf8("Ærlig"), bytes({0x92}) + "rlig");
  const char* refused[] = {
      "€",                 // not in the code page
      "\xC3",              // cut sequence
      "\x80",              // stray continuation byte
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAE",      // overlong "."
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
  };
  for (const char* text : refused) EXPECT_FALSE(cp865::fromUtf8(text)) << text;
}

TEST(Cp865, ScreenShowsSymbolsForControlCodes) {
  EXPECT_EQ(cp865::displayGlyph(0x00), U' ');
  EXPECT_EQ(cp865::displayGlyph(0x01), U'☺');
  EXPECT_EQ(cp865::displayGlyph(0x1B), U'←');
  EXPECT_EQ(cp865::displayGlyph(0x7F), U'⌂');
  EXPECT_EQ(cp865::displayGlyph('A'), U'A');
  // Only the display form swaps control codes for pictures; plain conversion keeps a carriage
  // return a carriage return, so line ends survive.
  EXPECT_EQ(cp865::toUnicode(0x0D), U'\r');
}

TEST(Cp865, UpperCasesLettersThatHaveTheirCapitalInTheCodePage) {
  struct Case {
    char32_t small;
    char32_t capital;  // equal to small: stays
  };
  // A letter whose capital the code page lacks must stay as it is: â does not become a plain A.
  const Case cases[] = {
      {U'a', U'A'}, {U'z', U'Z'}, {U'æ', U'Æ'}, {U'ø', U'Ø'}, {U'å', U'Å'}, {U'ä', U'Ä'},
      {U'ö', U'Ö'}, {U'ü', U'Ü'}, {U'é', U'É'}, {U'ç', U'Ç'}, {U'ñ', U'Ñ'}, {U'â', U'â'},
      {U'à', U'à'}, {U'ÿ', U'ÿ'}, {U'ß', U'ß'}, {U'σ', U'σ'}, {U'φ', U'φ'}, {U'Æ', U'Æ'},
      {U'A', U'A'}, {U'1', U'1'}, {U'~', U'~'}, {U'÷', U'÷'},
  };
  for (const Case& c : cases) {
    const auto small = cp865::fromUnicode(c.small);
    // The result is dereferenced next, so an empty one must end the test here.
    ASSERT_TRUE(small);
    EXPECT_EQ(cp865::toUnicode(cp865::toUpper(*small)), c.capital) << std::uint32_t(c.small);
  }
  for (int b = 0; b < 256; ++b) {  // upper-casing twice changes nothing more
    const auto once = cp865::toUpper(static_cast<std::uint8_t>(b));
    EXPECT_EQ(cp865::toUpper(once), once) << b;
  }
}

}  // namespace
