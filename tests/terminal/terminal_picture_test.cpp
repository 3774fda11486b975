// Mode 10h in the terminal: the sixel image that the program sends, decoded with libsixel, is the
// snapshot of the same screen scaled to the size it was drawn at; a terminal without graphics
// gets the picture in block symbols.
#include <gtest/gtest.h>
#include <sixel.h>

#include <chrono>
#include <optional>
#include <set>

#include "frontend/png/png_file.h"
#include "frontend/terminal/picture.h"
#include "frontend/terminal/terminal_frontend.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalPicture : public TerminalTest {};

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned> rgb;  // 0xRRGGBB a pixel
};

// The last complete sixel image (DCS … q … ST) in `output`.
std::optional<DecodedImage> lastSixelImage(const std::string& output) {
  const std::size_t end = output.rfind("\x1b\\");
  if (end == std::string::npos) return std::nullopt;
  const std::size_t start = output.rfind("\x1bP", end);
  if (start == std::string::npos) return std::nullopt;
  std::string sixel = output.substr(start, end + 2 - start);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                    int(sixel.size()), &pixels, &width, &height, &palette, &colours,
                                    nullptr)))
    return std::nullopt;
  DecodedImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* c = palette + std::size_t(pixels[i]) * 3;
    image.rgb.push_back(unsigned(c[0]) << 16 | unsigned(c[1]) << 8 | c[2]);
  }
  free(pixels);
  free(palette);
  return image;
}

bool near(unsigned a, unsigned b) {
  for (int shift : {0, 8, 16}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -3 || d > 3) return false;  // sixel colours are given in whole percent
  }
  return true;
}

// The number of pixels of `image` that differ from the snapshot in `file` scaled to its size.
int mismatchesWithSnapshot(const DecodedImage& image, const std::filesystem::path& file) {
  std::string error;
  const auto snap = png::readPng(file.string(), error);
  EXPECT_TRUE(snap.has_value()) << error;
  if (!snap) return -1;
  int mismatches = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const render::Rgb want =
          snap->at(x * snap->width / image.width, y * snap->height / image.height);
      const unsigned got = image.rgb[std::size_t(y * image.width + x)];
      if (!near(got, packed(want)) && mismatches++ == 0)
        ADD_FAILURE() << "first at " << x << "," << y << ": " << std::hex << got << ", snapshot "
                      << packed(want);
    }
  return mismatches;
}

TEST_F(TerminalPicture, TheSixelImageIsTheSnapshotAtTheDrawnSize) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}V{snap p.png}", "p.png",
                  {{"TROLLDYP_TERMINAL_GRAPHICS", "sixel"}});
  terminal.pump(300);
  const auto image = lastSixelImage(terminal.output());
  ASSERT_TRUE(image.has_value());
  // 80 × 24 cells of 10 × 20 pixels (the terminal tells no cell size): 4:3 at 640 × 480.
  const frontend::terminal::PictureGeometry g = frontend::terminal::pictureGeometry(
      frontend::terminal::GraphicsKind::Sixel, {80, 25, 0, 0}, 0, 0);
  EXPECT_EQ(g.pixelWidth, 640);
  EXPECT_EQ(g.pixelHeight, 480);
  ASSERT_EQ(image->width, g.pixelWidth);
  ASSERT_EQ(image->height, g.pixelHeight);
  EXPECT_EQ(mismatchesWithSnapshot(*image, path("p.png")), 0);
}

// In the zoom window each key redraws the picture with the corner marks where they are now.
TEST_F(TerminalPicture, TheZoomWindowsMarksShowAsTheyMove) {
  const std::string firstRowOnly = "{Esc}V{poll 1}{Esc}";
  PtyTerminal headless(25, 80);
  ASSERT_TRUE(headless.start(
      {"--display", "none", "--keys", firstRowOnly + "{Right}{Right}{snap moved.png}{Esc}AN"},
      folder_));
  ASSERT_EQ(headless.wait(), 0);

  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, firstRowOnly + "{snap first.png}", "first.png",
                  {{"TROLLDYP_TERMINAL_GRAPHICS", "sixel"}});
  const auto first = lastSixelImage(terminal.output());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(mismatchesWithSnapshot(*first, path("first.png")), 0);
  const std::size_t before = terminal.output().size();
  terminal.key(VTERM_KEY_RIGHT);
  terminal.pump(50);
  terminal.key(VTERM_KEY_RIGHT);
  ASSERT_TRUE(terminal.pumpUntil(
      [&] { return terminal.output().find("\x1bP", before) != std::string::npos; }));
  const auto moved = lastSixelImage(terminal.output());
  ASSERT_TRUE(moved.has_value());
  EXPECT_NE(moved->rgb, first->rgb);
  EXPECT_EQ(mismatchesWithSnapshot(*moved, path("moved.png")), 0);
}

// While rows are computed the picture is drawn again a few times a second, not for every row.
TEST_F(TerminalPicture, WhileRowsAreComputedThePictureIsRefreshedAFewTimesASecond) {
  PtyTerminal terminal(25, 80);
  // 9999 iterations without cycle detection on one thread: a picture that takes a while (the
  // kernels are compiled optimised in the sanitized builds too).
  const std::string limit = "9999";
  ASSERT_TRUE(terminal.start({"--display", "terminal", "--threads", "1", "--keys",
                              "{Esc}N{Ctrl-Y}" + limit + "{PgDn}V{dump d.json}"},
                             folder_,
                             {{"TROLLDYP_TERMINAL_GRAPHICS", "sixel"}, {"TROLLDYP_CYCLES", "0"}}));
  // When each image arrives (as the test reads them: a busy machine may delay reads, never
  // hasten them).
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::vector<Clock::time_point> arrivals;
  std::size_t scanned = 0;
  const Clock::time_point end = start + std::chrono::seconds(60);
  while (!exists("d.json") && Clock::now() < end) {
    terminal.pump(5);
    for (std::size_t at = terminal.output().find("\x1bP", scanned); at != std::string::npos;
         at = terminal.output().find("\x1bP", at + 1))
      arrivals.push_back(Clock::now());
    scanned = terminal.output().size() > 1 ? terminal.output().size() - 1 : 0;
  }
  ASSERT_TRUE(exists("d.json"));
  const Clock::time_point finished = Clock::now();
  ASSERT_GE(arrivals.size(), 1u);
  // Never more often than the refresh rate allows over the whole run: one image at the start,
  // one per interval, and the finished picture when the zoom window waits.
  const auto interval = std::chrono::milliseconds(1000 / frontend::terminal::kPicturesPerSecond);
  EXPECT_LE(arrivals.size(), std::size_t((finished - start) / interval) + 2);
  // A computation seen to go on for two seconds or more is shown a few times on its way.
  if (arrivals.back() - arrivals.front() >= std::chrono::seconds(2)) {
    EXPECT_GE(arrivals.size(), 4u);
  }
}

TEST_F(TerminalPicture, WithoutGraphicsThePictureIsDrawnInBlockSymbols) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}V{snap p.png}", "p.png");
  terminal.pump(300);
  EXPECT_EQ(terminal.output().find("\x1bP"), std::string::npos);
  // 4:3 in cells of 1:2: 66 columns wide, 25 rows high; block symbols, many colours.
  int blocks = 0;
  std::set<unsigned> colours;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const EmulatorCell cell = terminal.cell(row, column);
      if (cell.text != " ") ++blocks;
      colours.insert(cell.foreground);
      colours.insert(cell.background);
    }
  EXPECT_GT(blocks, 500);
  EXPECT_GE(colours.size(), 8u);
  EXPECT_FALSE(terminal.cursorVisible());
}

}  // namespace
}  // namespace termtest
