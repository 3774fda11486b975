// The screen fonts of the text modes: code page 865 character sets of 8 × 8, 8 × 14 and 8 × 16
// pixels, read at run time from the PSF (version 1) console fonts of the Debian package
// console-data, gzip-compressed or plain (plain only in a build without zlib).
//
// A glyph is one byte a scan line, bit 7 the leftmost pixel. Only the first 256 glyphs are used
// (the code page's bytes); a font's Unicode table, if any, is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct Font {
  int height = 0;                    // scan lines per glyph
  std::vector<std::uint8_t> glyphs;  // 256 glyphs of `height` bytes each

  const std::uint8_t* glyph(std::uint8_t character) const {
    return glyphs.data() + std::size_t(character) * std::size_t(height);
  }
};

struct Fonts {
  Font font8;
  Font font14;
  Font font16;

  // The font for a character cell of this many scan lines: 8, 14 or 16 exactly, otherwise the
  // tallest font that fits the cell (8 × 8 for cells under 14 lines).
  const Font& forCellHeight(int cellHeight) const;
};

// The file names of the three fonts and the folders searched for them, in order: those the
// environment variable TROLLDYP_FONT_DIR names (separated by ':'), else the console-data folders.
// A build without zlib (TROLLDYP_PLAIN_FONTS, the web page's) reads them decompressed from the
// folder that the macro names.
#ifdef TROLLDYP_PLAIN_FONTS
inline constexpr std::array<const char*, 3> kFontFiles = {"cp865-8x8.psf", "cp865-8x14.psf",
                                                          "cp865-8x16.psf"};
#else
inline constexpr std::array<const char*, 3> kFontFiles = {"cp865-8x8.psf.gz", "cp865-8x14.psf.gz",
                                                          "cp865-8x16.psf.gz"};
#endif
std::vector<std::string> defaultFontFolders();

// Reads one PSF1 font file (gzip or plain) whose glyphs must be `expectedHeight` lines high.
// On failure returns nothing and a one-line message naming the file.
std::optional<Font> loadPsfFont(const std::string& path, int expectedHeight, std::string& error);

// Finds and reads the three fonts in the folders (the first folder holding a file wins). On
// failure returns nothing and a one-line message naming the file and the package console-data.
std::optional<Fonts> loadFonts(const std::vector<std::string>& folders, std::string& error);
inline std::optional<Fonts> loadFonts(std::string& error) {
  return loadFonts(defaultFontFolders(), error);
}

}  // namespace render
