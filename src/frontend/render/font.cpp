/*
 * Loads the three screen fonts from PSF files on disk. loadFonts() looks for each file through the
 * folders in order, loadPsfFont() checks its header and length and copies the glyphs, and
 * readFontFile() supplies the bytes, through zlib or, with TROLLDYP_PLAIN_FONTS, as they stand. A
 * failure at one font gives up the whole set with a message in error, so the caller gets all three
 * sizes or none.
 */
#include "frontend/render/font.h"

#include <cstdlib>
#include <string_view>

#ifndef TROLLDYP_PLAIN_FONTS
#include <zlib.h>
#endif

#include <filesystem>
#include <fstream>

namespace render {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;  // the font holds 512 glyphs instead of 256
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::size_t kGlyphsUsed = 256;
// Far more than any console font: a guard against reading a huge or endless stream.
constexpr std::size_t kMaxFontFileBytes = 1 << 20;

#ifdef TROLLDYP_PLAIN_FONTS
// A build without zlib (the web page's) has its fonts decompressed at build time.
std::optional<std::vector<std::uint8_t>> readFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char chunk[4096];
  // The last chunk is usually short, which makes read() fail; gcount() still counts its bytes, so
  // they are kept before the loop ends.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > kMaxFontFileBytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}
#else
// The whole (decompressed) content of a file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFontFile(const std::string& path) {
  // zlib passes files that are not gzip-compressed through unchanged, so plain and compressed
  // fonts both work.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  bool ok = true;
  for (;;) {
    const int n = gzread(file, chunk, sizeof chunk);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kMaxFontFileBytes) {
      ok = false;
      break;
    }
  }
  gzclose(file);
  if (!ok) return std::nullopt;
  return bytes;
}
#endif

}  // namespace

// Picks by thresholds, not by exact match: a cell of 15 lines gets the 14-line font, and anything
// below 14 gets the 8-line one, even a cell of fewer than 8 lines.
const Font& Fonts::forCellHeight(int cellHeight) const {
  if (cellHeight >= 16) return font16;
  if (cellHeight >= 14) return font14;
  return font8;
}

std::vector<std::string> defaultFontFolders() {
  // TROLLDYP_FONT_DIR names other folders to search instead (separated by ':').
  if (const char* override = std::getenv("TROLLDYP_FONT_DIR"); override && *override) {
    std::vector<std::string> folders;
    std::string_view rest = override;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Skips empty entries, so "a::b" gives a and b; a value of nothing but colons leaves the
      // list empty.
      if (colon != 0) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    return folders;
  }
#ifdef TROLLDYP_PLAIN_FONTS
  return {TROLLDYP_PLAIN_FONTS};
#else
  return {"/usr/share/consolefonts", "/usr/share/kbd/consolefonts", "/lib/kbd/consolefonts"};
#endif
}

std::optional<Font> loadPsfFont(const std::string& path, int expectedHeight, std::string& error) {
  const auto bytes = readFontFile(path);
  if (!bytes) {
    error = "cannot read the font file " + path;
    return std::nullopt;
  }
  const std::vector<std::uint8_t>& b = *bytes;
  if (b.size() < kPsf1HeaderSize || b[0] != kPsf1Magic0 || b[1] != kPsf1Magic1) {
    error = "the font file " + path + " is not a PSF font";
    return std::nullopt;
  }
  const int height = b[3];
  if (height != expectedHeight) {
    error = "the font file " + path + " has glyphs " + std::to_string(height) +
            " lines high, not " + std::to_string(expectedHeight);
    return std::nullopt;
  }
  // The length is checked for all the glyphs the header announces, though 256 are kept: at 16
  // lines, 512 glyphs need 4 + 8192 bytes, of which the first 4 + 4096 are used.
  const std::size_t glyphCount = (b[2] & kPsf1Mode512) ? 512 : 256;
  const std::size_t glyphBytes = glyphCount * std::size_t(height);
  if (b.size() < kPsf1HeaderSize + glyphBytes) {
    error = "the font file " + path + " is cut short";
    return std::nullopt;
  }
  Font font;
  font.height = height;
  font.glyphs.assign(
      b.begin() + kPsf1HeaderSize,
      b.begin() + std::ptrdiff_t(kPsf1HeaderSize + kGlyphsUsed * std::size_t(height)));
  return font;
}

std::optional<Fonts> loadFonts(const std::vector<std::string>& folders, std::string& error) {
  // Heights and slots run parallel to kFontFiles, so index i must mean the same font in all three.
  static constexpr std::array<int, 3> kHeights = {8, 14, 16};
  Fonts fonts;
  Font* slots[3] = {&fonts.font8, &fonts.font14, &fonts.font16};
  for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
    std::string found;
    for (const std::string& folder : folders) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / kFontFiles[i];
      // With the error code, a folder that is absent or cannot be searched counts as not having
      // the font instead of throwing, and the search moves on.
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        found = candidate.string();
        break;
      }
    }
    if (found.empty()) {
      error = std::string("the font ") + kFontFiles[i] +
              " was not found; install the Debian package console-data";
      return std::nullopt;
    }
    std::string why;
    auto font = loadPsfFont(found, kHeights[i], why);
    if (!font) {
      error = why + "; reinstall the Debian package console-data";
      return std::nullopt;
    }
    *slots[i] = std::move(*font);
  }
  return fonts;
}

}  // namespace render
