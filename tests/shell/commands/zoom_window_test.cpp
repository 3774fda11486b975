// The zoom window on the graphics screen: the corner marks drawn and erased by inverting pixels,
// the moves and sizes of the rectangle with their edge rules, Scroll Lock's large moves, hiding,
// black and white, the printout without marks, and what Return and Esc leave in the picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "numeric/extended.h"
#include "picture/picture.h"
#include "picture/pixel_steps.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/program_view.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/commands/graphics_screen.h"
#include "shell/commands/zoom_window.h"
#include "shell/shell_fixture.h"
#include "shell/status_screen.h"

namespace {

namespace fs = std::filesystem;
using Ld = long double;

// Keystroke words: scan code high, character low.
constexpr std::uint16_t kPlus = 0x0D2B, kMinus = 0x0C2D, kEnter = 0x1C0D, kEscape = 0x011B;
constexpr std::uint16_t kLeft = 0x4B00, kRight = 0x4D00, kUp = 0x4800, kDown = 0x5000;
constexpr std::uint16_t kHome = 0x4700, kEnd = 0x4F00, kPgUp = 0x4900, kPgDn = 0x5100;
constexpr std::uint16_t kCtrlUp = 0x8D00, kCtrlKpMinus = 0x8E00, kCtrlKp5 = 0x8F00,
                        kCtrlKpPlus = 0x9000;
constexpr std::uint16_t kHide = 0x2368, kHideUpper = 0x2348, kBlackWhite = 0x3062,
                        kBlackWhiteUpper = 0x3042;
constexpr std::uint16_t kDump = 0x2064, kNo = 0x316E, kF1 = 0x3B00;
// Not a keystroke: switches Scroll Lock at that point of the key sequence.
constexpr std::uint16_t kScrollLockOn = 0xFFFE, kScrollLockOff = 0xFFFF;

// The default window and its pixel steps.
constexpr double kXMin = -2.11, kXMax = 1.12, kYMin = -1.25, kYMax = 1.25;
const double kDx = static_cast<double>((numeric::Ext(kXMax) - kXMin) / 640);
const double kDy = static_cast<double>((numeric::Ext(kYMax) - kYMin) / 350);

using Screen = std::vector<std::uint8_t>;  // 640 × 350 colour numbers

Screen shownScreen() {
  const pc::EgaAdapter& ega = pc::machine().ega;
  Screen s(640 * 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      s[y * 640 + x] = pc::ega::pixelAt(ega, ega.crtc.startAddress(), x, y);
  return s;
}

// Writes every pixel of page 0 straight into the planes.
void paintScreen(const std::function<std::uint8_t(int, int)>& colourAt) {
  auto& planes = pc::machine().ega.planes;
  for (int y = 0; y < 350; ++y)
    for (int xb = 0; xb < 80; ++xb)
      for (int p = 0; p < 4; ++p) {
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (colourAt(xb * 8 + bit, y) >> p & 1)
            byte = static_cast<std::uint8_t>(byte | 0x80 >> bit);
        planes[p][y * 80 + xb] = byte;
      }
}

// count cells of the text screen from the 1-based (x, y).
std::string textAt(int x, int y, int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += static_cast<char>(pc::readByte(
        pc::FarPtr{0xB800, static_cast<std::uint16_t>(((y - 1) * 80 + x - 1 + i) * 2)}));
  return s;
}

bool samePicture(const Picture& a, const Picture& b) {
  return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax &&
         a.maxIter == b.maxIter && a.linesDone == b.linesDone && a.timeUsed == b.timeUsed &&
         a.unsaved == b.unsaved && std::strcmp(a.fileName, b.fileName) == 0 &&
         std::equal(a.rows, a.rows + kPictureRows, b.rows);
}

std::size_t pixelsOfColour(std::uint8_t colour) {
  const Screen s = shownScreen();
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), colour));
}

struct Point {
  int x, y;
};

// The pixels that the corner marks of the rectangle (xl, xr, yt, yb) change: at each corner four
// along the horizontal and four along the vertical edge (the corner itself is inverted twice).
std::vector<Point> markPixels(int xl, int xr, int yt, int yb) {
  std::vector<Point> points;
  const struct {
    int x, y, sx, sy;
  } corners[] = {{xl, yt, 1, 1}, {xr, yt, -1, 1}, {xl, yb, 1, -1}, {xr, yb, -1, -1}};
  for (const auto& c : corners)
    for (int k = 1; k <= 4; ++k) {
      points.push_back({c.x + c.sx * k, c.y});
      points.push_back({c.x, c.y + c.sy * k});
    }
  return points;
}

// The shell's fixture (every module in its start-up state, keys typed at the program's key
// waits) with the picture's rows in test storage, the status screen and the hotkeys of the
// menu, and a printer file of the test's own.
class ZoomWindow : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    printerFile =
        fs::temp_directory_path() / ("trolldyp-zoom-" + std::to_string(::getpid()) + ".prn");
    fs::remove(printerFile);
    bootMachine({.adapter = pc::AdapterKind::Ega, .printerPath = printerFile.string()});
    for (int r = 0; r < kPictureRows; ++r) picture.rows[r] = &rowStore()[r];
    clearPicture();
    showStatus();
    registerHotkeys();
  }
  void TearDown() override {
    ShellTest::TearDown();
    for (PictureRow*& row : picture.rows) row = nullptr;
    fs::remove(printerFile);
  }

  static std::array<PictureRow, kPictureRows>& rowStore() {
    static std::array<PictureRow, kPictureRows> store{};
    return store;
  }

  // Queues keystrokes, one wait each; kScrollLockOn and kScrollLockOff switch Scroll Lock at that
  // point instead.
  void press(const std::vector<std::uint16_t>& keys) {
    for (std::uint16_t k : keys) {
      if (k == kScrollLockOn || k == kScrollLockOff)
        atWait([on = k == kScrollLockOn] { bda::setScrollLock(on); });
      else ShellTest::press({k});
    }
  }
  void pressTimes(std::uint16_t key, int times) {
    press(std::vector<std::uint16_t>(std::size_t(times), key));
  }

  // showPicture's road into the zoom window, without computing: graphics mode on, then the key
  // loop with the current window's steps and the default palette.
  int runZoom() {
    enterGraphics();
    if (beforeZoom) beforeZoom();
    const int code = exitCodeOf([] {
      runZoomWindow(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax),
                    defaultPalette);
    });
    return code == -1 ? 0 : code;
  }

  // The centre and the half-width in pixel steps of the committed window.
  static Ld centreX() { return (Ld(picture.xMin) + picture.xMax) / 2; }
  static Ld centreY() { return (Ld(picture.yMin) + picture.yMax) / 2; }
  static Ld halfWidthSteps() { return (Ld(picture.xMax) - picture.xMin) / 2 / kDx; }

  std::vector<std::uint8_t> printed() {
    if (pc::machine().printer.file) std::fflush(pc::machine().printer.file);
    std::ifstream in(printerFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::function<void()> beforeZoom;
  fs::path printerFile;
};

TEST_F(ZoomWindow, ReturnAtOnceZoomsByThirtyTwoAroundTheCentre) {
  picture.linesDone = 350;
  picture.timeUsed = 5000;
  rowStore()[100].bytes[7] = 0x3F;
  press({kEnter});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_NEAR(centreX(), -0.495L, 1e-15L);
  EXPECT_NEAR(centreY(), 0.0L, 1e-15L);
  EXPECT_NEAR(Ld(picture.xMax) - picture.xMin, 3.23L / 32, 1e-15L);
  EXPECT_NEAR(Ld(picture.yMax) - picture.yMin, 2.5L / 32, 1e-15L);
  EXPECT_NEAR(halfWidthSteps(), 10.0L, 1e-9L);
  EXPECT_EQ(picture.linesDone, 0);
  EXPECT_EQ(picture.timeUsed, 0u);
  EXPECT_EQ(picture.unsaved, 0);
  EXPECT_EQ(picture.maxIter, 320);
  EXPECT_EQ(rowStore()[100].bytes[7], 0x3F);  // the rows keep their contents
  // Back on the text screen, with the new window on the status screen and the hotkeys live.
  EXPECT_EQ(bda::videoMode(), 3);
  char x1[40];
  std::snprintf(x1, sizeof x1, "X1 : %0.16g ", picture.xMin);
  EXPECT_EQ(textAt(54, 20, int(std::strlen(x1))), x1);
  EXPECT_EQ(textAt(54, 24, 22), "Linjer: 0/350 (0.00%) ");
  EXPECT_EQ(textAt(54, 25, 14), "Tid: 00:00:00 ");
  EXPECT_EQ(hotkeys.enabled[0], 1);
  EXPECT_EQ(hotkeys.enabled[9], 1);
}

TEST_F(ZoomWindow, SizeStaysBetweenOneAndThreeHundredTwentySteps) {
  const struct {
    std::uint16_t key;
    int times;
    long double steps;
  } cases[] = {
      {kPlus, 1, 11},    {kPlus, 309, 319}, {kPlus, 310, 320}, {kPlus, 320, 320},
      {kPlus, 400, 320}, {kMinus, 1, 9},    {kMinus, 9, 1},    {kMinus, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.times) + (c.key == kPlus ? " +" : " -"));
    clearPicture();
    pressTimes(c.key, c.times);
    press({kEnter});
    EXPECT_EQ(runZoom(), 0);
    EXPECT_NEAR(halfWidthSteps(), c.steps, 1e-9L);
    EXPECT_NEAR(centreX(), -0.495L, 1e-15L);
    // The rectangle keeps the picture's height-to-width ratio.
    EXPECT_NEAR((Ld(picture.yMax) - picture.yMin) / (Ld(picture.xMax) - picture.xMin), 2.5L / 3.23L,
                1e-12L);
  }
}

TEST_F(ZoomWindow, MovesFollowTheirEdgeRules) {
  const Ld cx = -0.495L, cy = 0;
  const struct {
    const char* name;
    std::vector<std::uint16_t> keys;
    long double x, y;  // the centre afterwards
  } cases[] = {
      {"single steps", {kLeft, kLeft, kUp, kRight, kUp, kUp, kDown}, cx - kDx, cy + 2 * kDy},
      {"Home End PgUp PgDn put the centre on an edge", {kHome, kPgUp}, kXMin, kYMax},
      {"", {kEnd, kPgDn}, kXMax, kYMin},
      {"Left on xMin does nothing", {kHome, kLeft}, kXMin, cy},
      {"Left one step inside xMin moves onto it", {kHome, kRight, kLeft}, kXMin, cy},
      {"Right on xMax, Up on yMax, Down on yMin do nothing",
       {kEnd, kRight, kPgUp, kUp},
       kXMax,
       kYMax},
      {"", {kPgDn, kDown}, cx, kYMin},
      {"the size does not matter", {kMinus, kMinus, kHome, kLeft}, kXMin, cy},
      {"large right ten steps from xMax does nothing",
       {kEnd, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kScrollLockOn,
        kRight},
       kXMax - 10 * kDx,
       cy},
      {"large right sixteen steps from xMax",
       {kEnd, kScrollLockOn, kLeft, kScrollLockOff, kLeft, kScrollLockOn, kRight},
       kXMax - kDx,
       cy},
      {"large left fourteen steps from xMin does nothing",
       {kHome, kScrollLockOn, kRight, kScrollLockOff, kLeft, kScrollLockOn, kLeft},
       kXMin + 14 * kDx,
       cy},
      {"large up and down", {kScrollLockOn, kUp, kUp, kDown}, cx, cy + 15 * kDy},
      {"large up near yMax does nothing",
       {kPgUp, kDown, kDown, kDown, kScrollLockOn, kUp},
       cx,
       kYMax - 3 * kDy},
      {"large down near yMin does nothing",
       {kPgDn, kScrollLockOn, kUp, kScrollLockOff, kDown, kScrollLockOn, kDown},
       cx,
       kYMin + 14 * kDy},
      {"Scroll Lock leaves the other keys alone",
       {kScrollLockOn, kEnd, kPgDn, kMinus},
       kXMax,
       kYMin},
      {"the keyboard's own large-move codes",
       {kCtrlUp, kCtrlKpMinus, kCtrlKpMinus, kCtrlKp5},
       cx - 15 * kDx,
       cy + 15 * kDy},
      {"", {kCtrlKpPlus}, cx, cy - 15 * kDy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearPicture();
    bda::setScrollLock(false);
    press(c.keys);
    press({kEnter});
    EXPECT_EQ(runZoom(), 0);
    EXPECT_NEAR(centreX(), c.x, 1e-9L * kDx);
    EXPECT_NEAR(centreY(), c.y, 1e-9L * kDy);
  }
}

TEST_F(ZoomWindow, CornerMarksInvertThePixelsAndHideShowsTheSameRectangle) {
  // A screen of every colour, so that a mark plotted in one colour instead of inverted shows.
  const auto pattern = [](int x, int y) { return static_cast<std::uint8_t>((x / 3 + y) % 16); };
  beforeZoom = [&] { paintScreen(pattern); };
  // Return at once on the default window: 20 steps wide around the screen's centre.
  const std::vector<Point> marks = markPixels(309, 329, 168, 179);
  auto expectMarks = [&](const std::vector<Point>& at) {
    Screen expected(640 * 350);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) expected[y * 640 + x] = pattern(x, y);
    for (const Point& p : at) expected[p.y * 640 + p.x] ^= 0x0F;
    const Screen shown = shownScreen();
    std::string wrong;
    for (int i = 0; i < 640 * 350; ++i)
      if (shown[i] != expected[i])
        wrong += " (" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + ")";
    EXPECT_EQ(wrong, "") << "pixels that differ";
  };
  // The program's view tells a frontend where the marks are and whether they show.
  auto expectView = [](int left, int right, int top, int bottom, bool shown) {
    pc::ZoomView view;
    ASSERT_TRUE(describeZoomWindow(view));
    EXPECT_EQ(view.markLeft, left);
    EXPECT_EQ(view.markRight, right);
    EXPECT_EQ(view.markTop, top);
    EXPECT_EQ(view.markBottom, bottom);
    EXPECT_EQ(view.marksShown, shown);
  };
  atWait([&] {
    expectMarks(marks);
    expectView(309, 329, 168, 179, true);
  });
  press({kHide});
  atWait([&] {
    expectMarks({});
    expectView(309, 329, 168, 179, false);
  });
  press({kHideUpper});
  atWait([&] { expectMarks(marks); });
  // On the left edge half the rectangle lies off the screen: only its right marks are drawn.
  press({kHome});
  atWait([&] {
    expectView(0x10000 - 9, 9, 168, 179, true);  // 16-bit, as the program draws them
    std::vector<Point> right;
    for (const Point& p : markPixels(-9, 9, 168, 179))
      if (p.x >= 0) right.push_back(p);
    ASSERT_EQ(right.size(), 16u);
    expectMarks(right);
  });
  // The smallest rectangle, columns 318 to 320 and rows 173 to 174: where marks overlap, a pixel is
  // inverted as often as the marks touch it, so only those touched an odd number of times change.
  press({kEnd, kHome});
  pressTimes(kRight, 320);
  pressTimes(kMinus, 9);
  atWait([&] {
    std::vector<Point> odd;
    for (int x : {316, 317, 321, 322})
      for (int y : {173, 174}) odd.push_back({x, y});
    for (int x : {318, 320})
      for (int y : {170, 171, 172, 175, 176, 177}) odd.push_back({x, y});
    expectMarks(odd);
  });
  press({kEscape});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_TRUE(stepsLeft() == 0);
}

TEST_F(ZoomWindow, BlackAndWhiteSwitchesThePaletteAndBackToTheDefaults) {
  const std::array<std::uint8_t, 16> defaults{0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};
  const std::array<std::uint8_t, 16> greys{0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  auto expectPalette = [](const std::array<std::uint8_t, 16>& values) {
    EXPECT_EQ(pc::machine().ega.attribute.palette, values);
    EXPECT_EQ(std::memcmp(egaDriver.egaPaletteShadow + 1, values.data(), 16), 0);
  };
  atWait([&] { expectPalette(defaults); });
  press({kBlackWhite});
  atWait([&] { expectPalette(greys); });
  press({kBlackWhiteUpper});
  atWait([&] { expectPalette(defaults); });
  press({kBlackWhite, kEscape});
  EXPECT_EQ(runZoom(), 0);
  // Leaving the graphics screen sets the text mode, which loads the adapter's default palette.
  EXPECT_EQ(pc::machine().ega.attribute.palette, defaults);
}

TEST_F(ZoomWindow, PrintoutNeverShowsTheMarks) {
  // An all-black screen: every printed column is solid; marks would leave white dots.
  atWait([] { EXPECT_EQ(pixelsOfColour(15), 32u); });
  press({kDump});
  atWait([&] {
    EXPECT_EQ(pixelsOfColour(15), 32u);  // the marks are drawn again
    const std::vector<std::uint8_t> bytes = printed();
    ASSERT_EQ(bytes.size(), 28748u);
    for (int band = 0; band < 44; ++band)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(bytes[8 + band * 653 + 11 + x], band == 43 ? 0xFC : 0xFF) << band << " " << x;
  });
  press({kEscape});
  EXPECT_EQ(runZoom(), 0);
}

TEST_F(ZoomWindow, EscKeepsThePictureAndAsksNothing) {
  picture.linesDone = 350;
  picture.timeUsed = 777;
  picture.unsaved = 1;
  std::strcpy(picture.fileName, "ABC");
  const Picture before = picture;
  press({kLeft, kPlus, kUp, kScrollLockOn, kDown, kF1, kEscape});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_TRUE(stepsLeft() == 0);
  EXPECT_EQ(host.waits, 6);
  EXPECT_TRUE(samePicture(picture, before));
  EXPECT_EQ(bda::videoMode(), 3);
  EXPECT_EQ(windows.winDepth, 0);
  EXPECT_EQ(hotkeys.enabled[0], 1);
}

TEST_F(ZoomWindow, HotkeysAreOffOnTheGraphicsScreen) {
  atWait([] {
    EXPECT_EQ(hotkeys.enabled[0], 0);
    EXPECT_EQ(hotkeys.enabled[9], 0);
  });
  press({kF1});
  atWait([] {
    EXPECT_EQ(bda::videoMode(), 0x10);
    EXPECT_EQ(windows.winDepth, 0);
    EXPECT_EQ(boxFlags.helpOpen, 0);
  });
  press({kEscape});
  EXPECT_EQ(runZoom(), 0);
}

TEST_F(ZoomWindow, ReturnOffersToSaveAnUnsavedPictureFirst) {
  picture.linesDone = 350;
  picture.unsaved = 1;
  press({kEnter});
  atWait([] {
    EXPECT_EQ(bda::videoMode(), 3);
    EXPECT_EQ(windows.winDepth, 1);
    EXPECT_EQ(textAt(11, 8, 37), " Bildet er ikke lagret. Lagre? (J/N) ");
    EXPECT_EQ(picture.xMin, kXMin);  // asked about the old picture
  });
  press({kNo});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_EQ(picture.unsaved, 0);
  EXPECT_EQ(picture.linesDone, 0);
  EXPECT_NEAR(halfWidthSteps(), 10.0L, 1e-9L);
}

TEST_F(ZoomWindow, WindowWithoutWidthDrawsNoMarksAndIsNotReplaced) {
  // The aspect ratio of a window without width is infinite: its zoom would have no usable
  // height, so Return keeps the picture (and asks nothing) as Esc does.
  picture.xMin = picture.xMax = 0.5;
  picture.linesDone = 350;
  picture.unsaved = 1;
  const Picture before = picture;
  atWait([] { EXPECT_EQ(pixelsOfColour(0), 640u * 350); });
  press({kPlus, kLeft, kScrollLockOn, kRight, kEnter});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_TRUE(stepsLeft() == 0);
  EXPECT_TRUE(samePicture(picture, before));

  // A window without height zooms to one without height, which is a finite window.
  clearPicture();
  picture.yMin = picture.yMax = 0.25;
  press({kEnter});
  EXPECT_EQ(runZoom(), 0);
  EXPECT_EQ(picture.yMin, 0.25);
  EXPECT_EQ(picture.yMax, 0.25);
  EXPECT_NEAR(centreX(), -0.495L, 1e-15L);
}

}  // namespace
