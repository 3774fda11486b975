// The printer dump: the byte stream for IBM Graphics printers, one BIOS printer call per byte,
// with a dot for every pixel of colour index 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/ega_palette.h"
#include "picture/printer_dump.h"
#include "platform/machine.h"
#include "support/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kDumpBytes = 28748;
constexpr std::size_t kBandBytes = 653;

// The whole stream for a screen whose band b, column x prints columnByte(b, x).
Bytes expectedStream(const std::function<std::uint8_t(int, int)>& columnByte) {
  Bytes s = {0x0D, 0x0A, 0x0A, 0x1B, 0x41, 0x08, 0x1B, 0x32};
  for (int band = 0; band < 44; ++band) {
    s.insert(s.end(), 7, 0x20);
    s.insert(s.end(), {0x1B, 0x4C, 0x80, 0x02});
    for (int x = 0; x < 640; ++x) s.push_back(columnByte(band, x));
    s.insert(s.end(), {0x0D, 0x0A});
  }
  s.insert(s.end(), {0x1B, 0x41, 0x0C, 0x1B, 0x32, 0x0D, 0x0A, 0x0A});
  return s;
}

// Solid bands of dots; the last band's two lowest pins lie below the screen.
std::uint8_t solid(int band, int) { return band == 43 ? 0xFC : 0xFF; }

class PrinterDump : public FreshProgram {
 protected:
  void SetUp() override {
    printerFile =
        fs::temp_directory_path() / ("trolldyp-dump-" + std::to_string(::getpid()) + ".prn");
    fs::remove(printerFile);
    startProgram({.adapter = pc::AdapterKind::Ega, .printerPath = printerFile.string()});
    ASSERT_EQ(egaOpen(), 0);  // mode 10h: every pixel colour 0
  }
  void TearDown() override { fs::remove(printerFile); }

  // Every pixel of the screen in one colour, written straight into the planes.
  static void fill(std::uint8_t colour) {
    for (int p = 0; p < 4; ++p)
      for (int i = 0; i < 28000; ++i)
        pc::machine().ega.planes[p][i] = (colour >> p & 1) ? 0xFF : 0x00;
  }
  // Makes pixel (x, y) colour 0.
  static void blacken(int x, int y) {
    for (int p = 0; p < 4; ++p)
      pc::machine().ega.planes[p][y * 80 + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> x % 8));
  }

  Bytes dump() {
    printerDump();
    if (pc::machine().printer.file) std::fflush(pc::machine().printer.file);
    std::ifstream in(printerFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path printerFile;
};

TEST_F(PrinterDump, BlackScreenPrintsSolidBandsOneBiosCallPerByte) {
  const Bytes bytes = dump();
  ASSERT_EQ(bytes.size(), kDumpBytes);
  EXPECT_EQ(bytes, expectedStream(solid));
  EXPECT_EQ(pc::machine().counters.printer, kDumpBytes);
}

TEST_F(PrinterDump, ScreenWithoutColourZeroPrintsNoDots) {
  // Every colour but 0, in stripes across each band.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      const int colour = 1 + (x + y) % 15;
      for (int p = 0; p < 4; ++p) {
        std::uint8_t& byte = pc::machine().ega.planes[p][y * 80 + x / 8];
        const auto bit = static_cast<std::uint8_t>(0x80 >> x % 8);
        byte = (colour >> p & 1) ? (byte | bit) : (byte & ~bit);
      }
    }
  EXPECT_EQ(dump(), expectedStream([](int, int) { return std::uint8_t{0}; }));
}

TEST_F(PrinterDump, EachBlackPixelSetsThePinOfItsRow) {
  const struct {
    int x, y;
    int band;
    std::uint8_t byte;
  } cases[] = {
      {0, 0, 0, 0x80},                             // top pin of the first band
      {5, 7, 0, 0x01},                             // bottom pin
      {639, 8, 1, 0x80},                           // last column, next band
      {320, 203, 25, 0x10}, {200, 344, 43, 0x80},  // the last band starts at row 344
      {100, 349, 43, 0x04},                        // its last row on the screen
  };
  fill(9);
  for (const auto& c : cases) blacken(c.x, c.y);
  const Bytes bytes = dump();
  EXPECT_EQ(bytes, expectedStream([&](int band, int x) {
              for (const auto& c : cases)
                if (band == c.band && x == c.x) return c.byte;
              return std::uint8_t{0};
            }));
  for (const auto& c : cases)
    EXPECT_EQ(bytes[8 + c.band * kBandBytes + 11 + c.x], c.byte) << c.x << ", " << c.y;
}

TEST_F(PrinterDump, PaletteDoesNotChangeThePrintout) {
  // Black and white, and even colour 0 shown white: the printout follows the colour indices.
  egaSetPaletteEntry(0, 63);
  for (std::uint8_t i = 1; i < 16; ++i) egaSetPaletteEntry(i, 7);
  EXPECT_EQ(dump(), expectedStream(solid));
}

}  // namespace
