/*
 * Checks how PSF fonts are read, from single files and as the set of three heights. Most tests
 * make their own fonts: psf builds the bytes, writePlain or writeGzip stores them in the test's
 * folder and returns the path, and the loader gets that path or the folder. A failed load gives an
 * empty result and puts its reason in the error string. The first test instead needs the fonts
 * installed on the computer.
 */
#include "frontend/render/font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <string>
#include <vector>

namespace render {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the process and the test, so tests running side by side do
// not meet. TearDown removes it with everything inside.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("trolldyp-fonts-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A PSF1 font of `height` lines where glyph c's every line holds the byte c.
  static std::vector<std::uint8_t> psf(int height, std::uint8_t mode = 0,
                                       std::size_t glyphs = 256) {
    // The PSF1 header: two magic bytes, the mode, whose bit 0 promises 512 glyphs, and the height.
    // The glyph count is a separate argument, so a header can promise more than follows.
    std::vector<std::uint8_t> b = {0x36, 0x04, mode, static_cast<std::uint8_t>(height)};
    // Past 255 the byte wraps round: glyph 0x141 holds 0x41 too.
    for (std::size_t c = 0; c < glyphs; ++c)
      for (int line = 0; line < height; ++line) b.push_back(static_cast<std::uint8_t>(c));
    return b;
  }
  std::string writePlain(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = folder_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
  }
  std::string writeGzip(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = folder_ / name;
    gzFile f = gzopen(p.c_str(), "wb");
    gzwrite(f, bytes.data(), unsigned(bytes.size()));
    // Closing writes out what zlib still holds; before that the file would be cut short.
    gzclose(f);
    return p.string();
  }

  fs::path folder_;
};

TEST_F(FontFiles, InstalledFontsLoadWithTheirHeights) {
  std::string error;
  const auto fonts = loadFonts(error);
  ASSERT_TRUE(fonts) << error;
  for (const Font* f : {&fonts->font8, &fonts->font14, &fonts->font16}) {
    ASSERT_EQ(f->glyphs.size(), 256u * std::size_t(f->height));
    // Counts the lit pixels of a glyph, one bit each. The shapes differ between fonts, so only the
    // blank and the full block have exact counts, the block 8 on every line.
    const auto lit = [f](std::uint8_t c) {
      int bits = 0;
      for (int line = 0; line < f->height; ++line) bits += __builtin_popcount(f->glyph(c)[line]);
      return bits;
    };
    EXPECT_EQ(lit(' '), 0);
    EXPECT_GT(lit('A'), 10);
    EXPECT_EQ(lit(0xDB), 8 * f->height);  // the full block
  }
  EXPECT_EQ(fonts->font8.height, 8);
  EXPECT_EQ(fonts->font14.height, 14);
  EXPECT_EQ(fonts->font16.height, 16);
  // Comparing addresses shows that forCellHeight hands out the stored font itself and not a copy.
  EXPECT_EQ(&fonts->forCellHeight(8), &fonts->font8);
  EXPECT_EQ(&fonts->forCellHeight(14), &fonts->font14);
  EXPECT_EQ(&fonts->forCellHeight(16), &fonts->font16);
}

TEST_F(FontFiles, ReadsGzipAndPlainFilesAnd512GlyphFonts) {
  std::string error;
  for (const std::string& path : {writeGzip("a.psf.gz", psf(14)), writePlain("b.psf", psf(14)),
                                  writeGzip("c.psf.gz", psf(14, 0x01, 512))}) {
    const auto font = loadPsfFont(path, 14, error);
    ASSERT_TRUE(font) << error;
    // The 512-glyph font also ends up with 256 × 14 = 3584 bytes: only its first 256 glyphs are
    // kept.
    EXPECT_EQ(font->glyphs.size(), 256u * 14u);
    EXPECT_EQ(font->glyph(0x41)[13], 0x41);
    EXPECT_EQ(font->glyph(0xFF)[0], 0xFF);
  }
}

TEST_F(FontFiles, BadFontFilesAreRefusedNamingTheFile) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int expectedHeight;
    const char* reason;
  };
  std::vector<std::uint8_t> shortFont = psf(8);
  // One byte less than the header promises: 4 + 256 × 8 = 2052 becomes 2051.
  shortFont.resize(shortFont.size() - 1);
  std::vector<std::uint8_t> psf2Magic = psf(8);
  psf2Magic[0] = 0x72;
  // The single byte is shorter than a header. The 300 glyphs would cover the 256 that are kept,
  // but mode 1 promises 512, so the file still counts as cut short.
  const Case cases[] = {
      {psf2Magic, 8, "is not a PSF font"},
      {{0x36}, 8, "is not a PSF font"},
      {psf(16), 8, "has glyphs 16 lines high, not 8"},
      {shortFont, 8, "is cut short"},
      {psf(14, 0x01, 300), 14, "is cut short"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each case, so the path found in the error can only be this case's file.
    const std::string path = writeGzip("bad" + std::to_string(n++) + ".psf.gz", c.bytes);
    std::string error;
    EXPECT_FALSE(loadPsfFont(path, c.expectedHeight, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(loadPsfFont((folder_ / "none.psf.gz").string(), 8, error));
  EXPECT_NE(error.find("cannot read the font file"), std::string::npos) << error;
}

TEST_F(FontFiles, MissingOrBrokenFontNamesFileAndPackage) {
  std::string error;
  // The folder is still empty, and the message names the 8x8 font, the first one missed.
  EXPECT_FALSE(loadFonts({folder_.string()}, error));
  EXPECT_EQ(error,
            "the font cp865-8x8.psf.gz was not found; install the Debian package console-data");

  writeGzip("cp865-8x8.psf.gz", psf(8));
  writeGzip("cp865-8x14.psf.gz", psf(8));  // wrong height
  writeGzip("cp865-8x16.psf.gz", psf(16));
  EXPECT_FALSE(loadFonts({folder_.string()}, error));
  EXPECT_NE(error.find("cp865-8x14.psf.gz"), std::string::npos) << error;
  EXPECT_NE(error.find("console-data"), std::string::npos) << error;

  // A later folder supplies what the first lacks; the first folder that has a file wins.
  const fs::path second = folder_ / "second";
  fs::create_directories(second);
  // Overwrites the file of the wrong height, so the first folder now lacks only the 8x16 font,
  // which the next line moves away.
  writeGzip("cp865-8x14.psf.gz", psf(14));
  fs::rename(folder_ / "cp865-8x16.psf.gz", second / "cp865-8x16.psf.gz");
  const auto fonts = loadFonts({folder_.string(), second.string()}, error);
  ASSERT_TRUE(fonts) << error;
  EXPECT_EQ(fonts->font16.height, 16);
}

}  // namespace
}  // namespace render
