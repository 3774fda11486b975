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

// Block symbols would lose the zoom window's corner marks (a few pixels of a cell): each corner
// shows as a cell of its own in the mark's colour; the frame stays as it was.
TEST(PictureCornerMarks, InBlockSymbolsEachCornerIsACellOfTheMarksColour) {
  render::Frame frame;
  frame.width = 640;
  frame.height = 350;
  frame.rgb.assign(640 * 350 * 3, 0);
  for (std::size_t i = 2; i < frame.rgb.size(); i += 3) frame.rgb[i] = 0xAA;  // blue
  const auto mark = [&](int x, int y) {  // a corner pixel, inverted: yellow
    std::uint8_t* p = &frame.rgb[(std::size_t(y) * 640 + std::size_t(x)) * 3];
    p[0] = 0xFF, p[1] = 0xFF, p[2] = 0x55;
  };
  for (int x : {100, 500})
    for (int y : {50, 300}) mark(x, y);
  const render::Frame before = frame;
  frontend::terminal::PictureView view(frontend::terminal::GraphicsKind::Symbols,
                                       frontend::terminal::ColourDepth::TrueColour, 0, 0);
  const frontend::terminal::PictureGeometry g = frontend::terminal::pictureGeometry(
      frontend::terminal::GraphicsKind::Symbols, {80, 25, 0, 0}, 0, 0);
  std::string out;
  // 65000: a mark of a rectangle that reaches beyond the right edge, never drawn.
  view.show(frame, {80, 25, 0, 0}, out, frontend::terminal::CornerMarks{100, 65000, 50, 300});
  for (int x : {100, 500})
    for (int y : {50, 300}) {
      const std::string cell = "\x1b[" + std::to_string(y * g.rows / 350 + 1) + ";" +
                               std::to_string(x * g.columns / 640 + 1) +
                               "H\x1b[0;48;2;255;255;85m ";
      EXPECT_EQ(out.find(cell) != std::string::npos, x == 100) << x << "," << y;
    }
  EXPECT_TRUE(frame.rgb == before.rgb);
  // Without marks (hidden, or no zoom window) no cell of their own: the same frame draws again,
  // and only as the picture.
  std::string plain;
  view.show(frame, {80, 25, 0, 0}, plain);
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain.find("48;2;255;255;85m "), std::string::npos);
}

TEST_F(TerminalPicture, TheZoomWindowsCornersShowInBlockSymbols) {
  PtyTerminal terminal(25, 80);
  startAndWaitFor(terminal, "{Esc}V{dump z.json}", "z.json",
                  {{"TROLLDYP_TERMINAL_GRAPHICS", "symbols"}});
  terminal.pump(300);
  const auto dump = readJson("z.json");
  const frontend::terminal::PictureGeometry g = frontend::terminal::pictureGeometry(
      frontend::terminal::GraphicsKind::Symbols, {80, 25, 0, 0}, 0, 0);
  // The starting rectangle's corners (columns 309 and 329, rows 168 and 179): blank cells in the
  // colour of the mark's corner pixel.
  for (int x : {309, 329})
    for (int y : {168, 179}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const std::string row = dump["pixels"][std::size_t(y)];
      const int index = std::stoi(row.substr(std::size_t(x), 1), nullptr, 16);
      const unsigned colour = packed(render::egaColour(dump["palette"][std::size_t(index)]));
      const EmulatorCell cell = terminal.cell(y * g.rows / 350, x * g.columns / 640);
      EXPECT_EQ(cell.text, " ");
      EXPECT_EQ(cell.background, colour) << std::hex << cell.background;
    }
}

}  // namespace
}  // namespace termtest
