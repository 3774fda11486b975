/*
 * Checks row rendering and the show-picture command against a separately written computation of
 * the same rows. A typical test fills the global `picture` record, queues keystrokes or hooks the
 * key check to steer the clock, and runs renderPass or showPicture. It then compares the packed
 * rows in memory with the pixels on the adapter or in the `screen` capture. The window has to be
 * in `picture` before the pixel steps are derived from it, and linesDone decides at which row the
 * work starts.
 */
#include "shell/commands/show_picture.h"

#include <gtest/gtest.h>

#include <limits>

#include "ega/ega_mode.h"
#include "picture/reference_mandelbrot.h"
#include "picture/render_fixture.h"
#include "shell/commands/graphics_screen.h"

namespace {

constexpr reference::Window kDefaultWindow{-2.11, 1.12, -1.25, 1.25, 320};
constexpr reference::Window kSeahorse{-0.7454, -0.7446, 0.1126, 0.1132, 320};

// Leaves linesDone, timeUsed and unsaved alone, so a test that needs a particular starting row
// sets linesDone itself.
void setWindow(const reference::Window& w) {
  picture.xMin = w.xMin;
  picture.xMax = w.xMax;
  picture.yMin = w.yMin;
  picture.yMax = w.yMax;
  picture.maxIter = static_cast<std::int16_t>(w.maxIter);
}

PixelSteps stepsOfPicture() {
  return pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
}

// Computes three rows from `first` on: two keys that are dropped, then Esc.
void renderThreeRows(int first) {
  picture.linesDone = static_cast<std::int16_t>(first);
  // A pass tests for a key once after each row and takes one keystroke there, so Esc in third
  // place lets exactly three rows finish: from 174, linesDone ends at 177. The result 1 means
  // stopped by Esc; a pass that reaches row 350 returns 0.
  bios::storeKeystroke(kKeyX);
  bios::storeKeystroke(kKeyX);
  bios::storeKeystroke(kKeyEscape);
  EXPECT_EQ(renderPass(stepsOfPicture()), 1);
  EXPECT_EQ(picture.linesDone, first + 3);
}

TEST_F(RenderTest, RowsAndScreenMatchTheIndependentComputation) {
  struct Case {
    const char* name;
    reference::Window window;
    int firstRow;
  };
  const Case cases[] = {
      {"default, top", kDefaultWindow, 0},         {"default, middle", kDefaultWindow, 174},
      {"default, bottom", kDefaultWindow, 347},    {"seahorse valley, top", kSeahorse, 0},
      {"seahorse valley, middle", kSeahorse, 200}, {"seahorse valley, bottom", kSeahorse, 347},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setWindow(c.window);
    ASSERT_EQ(egaOpen(), 0);
    // From 347 only rows 347 to 349 remain, so the pass ends by itself. No keys are queued here,
    // and the result is 0 instead of 1.
    if (c.firstRow == 347) {
      picture.linesDone = 347;
      EXPECT_EQ(renderPass(stepsOfPicture()), 0);
      EXPECT_EQ(picture.linesDone, 350);
    } else {
      renderThreeRows(c.firstRow);
    }
    for (int r = c.firstRow; r < c.firstRow + 3; ++r) {
      const ScreenRow expected = reference::row(c.window, r);
      EXPECT_EQ(storedRow(r), expected) << "row " << r;
      EXPECT_EQ(shownRow(r), expected) << "row " << r;
    }
    // The row above the start must still be black, which catches a pass that begins one row early.
    // Row 0 has no row above it.
    if (c.firstRow > 0) {
      EXPECT_EQ(shownRow(c.firstRow - 1), ScreenRow{});
    }
  }
}

// The packed bytes themselves: even pixel in the high nibble, and every colour really occurs.
TEST_F(RenderTest, RowBytesPackTwoPixels) {
  setWindow(kSeahorse);
  // Only the last row is left to compute, so the pass ends without a key.
  picture.linesDone = 349;
  renderPass(stepsOfPicture());
  const ScreenRow colours = reference::row(kSeahorse, 349);
  // 640 pixels fill 320 bytes; colours 3 and 15 side by side give 3 * 16 + 15 = 0x3F.
  for (int x = 0; x < 640; x += 2)
    ASSERT_EQ(picture.rows[349]->bytes[x / 2], colours[x] * 16 + colours[x + 1]) << "x " << x;
}

TEST_F(RenderTest, ShowPictureStopsAfterTheFirstRowOnEsc) {
  // Hotkeys are numbered from 1 but `enabled` is indexed from 0, so F1 and F10 are entries 0 and 9
  // in the loop below.
  kbdSetHotkey(1, [] {});
  kbdSetHotkey(10, [] {});
  pressKeys({kKeyEscape});
  showPicture();
  EXPECT_EQ(picture.linesDone, 1);
  EXPECT_EQ(picture.unsaved, 1);
  EXPECT_EQ(graphicsUsed, 1);
  // Back on the text screen only F1 and F10 are registered again.
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(hotkeys.enabled[n], n == 0 || n == 9 ? 1 : 0) << "F" << n + 1;
  ASSERT_EQ(screen.size(), 350u);  // the zoom window waited on the graphics screen
  EXPECT_EQ(screen[0], reference::row(kDefaultWindow, 0));
  EXPECT_EQ(screen[1], ScreenRow{});
  EXPECT_EQ(storedRow(0), reference::row(kDefaultWindow, 0));
  EXPECT_EQ(bda::videoMode(), 3);  // back on the text screen
  EXPECT_EQ(bios::keystrokesWaiting(), 0);
}

// The clock moves only at the pass's key tests: from the check after `skip` checks on, every key
// test sets it to `target` (one check a row; the redraw's come first).
TEST_F(RenderTest, ResumeRedrawsThenContinuesWithTheNextRowAndSumsTheTime) {
  int checks = 0;
  int skip = 0;
  std::int32_t target = 1040;
  host.atKeyCheck = [&] {
    if (++checks > skip) pc::machine().clock.fixedTicks = target;
  };
  pressKeys({kKeyEscape});
  showPicture();
  ASSERT_EQ(picture.linesDone, 1);
  EXPECT_EQ(picture.timeUsed, 40u);
  screen.clear();
  checks = 0;
  // The redraw of row 0 makes the first check, which must leave the clock at 5000. The pass then
  // starts at 5000 and its own checks set 5025, adding 25 to the earlier 40. Without the skip the
  // clock would already stand at 5025 when the pass starts, and it would add nothing.
  skip = 1;
  target = 5025;
  pc::machine().clock.fixedTicks = 5000;
  // The redraw's key test after row 0 drops the first x, the pass drops the second after row 1.
  pressKeys({kKeyX, kKeyX, kKeyEscape});
  showPicture();
  EXPECT_EQ(picture.linesDone, 3);
  EXPECT_EQ(picture.timeUsed, 65u);
  ASSERT_EQ(screen.size(), 350u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(screen[r], reference::row(kDefaultWindow, r)) << "row " << r;
    EXPECT_EQ(storedRow(r), reference::row(kDefaultWindow, r)) << "row " << r;
  }
  EXPECT_EQ(screen[3], ScreenRow{});
}

// Needs a block behind every row pointer. Neighbouring rows differ by 7 in each byte, so a row
// drawn one place off shows up.
void fillRowsWithPattern() {
  for (int r = 0; r < kPictureRows; ++r)
    for (int b = 0; b < kRowBytes; ++b)
      picture.rows[r]->bytes[b] = static_cast<std::uint8_t>((r * 7 + b * 13) & 0xFF);
  // The formula would give 35 here; 0x3F makes the first two pixels 3 and 15, so swapped nibbles
  // are noticed.
  picture.rows[5]->bytes[0] = 0x3F;
}

TEST_F(RenderTest, EscDuringTheRedrawComputesNothing) {
  fillRowsWithPattern();
  picture.linesDone = 200;
  picture.timeUsed = 77;
  // A computing pass sets unsaved to 1, so a 0 that survives shows that none ran, although 150
  // rows were still missing.
  picture.unsaved = 0;
  pressKeys({kKeyEscape});
  showPicture();
  EXPECT_EQ(picture.linesDone, 200);
  EXPECT_EQ(picture.timeUsed, 77u);
  EXPECT_EQ(picture.unsaved, 0);
  ASSERT_EQ(screen.size(), 350u);
  EXPECT_EQ(screen[0], storedRow(0));
  EXPECT_EQ(screen[1], ScreenRow{});
  EXPECT_EQ(screen[200], ScreenRow{});
}

TEST_F(RenderTest, CompletePictureIsRedrawnAndLeftAsItIs) {
  fillRowsWithPattern();
  picture.linesDone = 350;
  picture.timeUsed = 1234;
  picture.unsaved = 0;
  host.type({kHideKeystroke});  // the last capture then shows no corner marks
  showPicture();
  EXPECT_EQ(picture.linesDone, 350);
  EXPECT_EQ(picture.timeUsed, 1234u);
  EXPECT_EQ(picture.unsaved, 0);
  ASSERT_EQ(screen.size(), 350u);
  for (int r = 0; r < kPictureRows; ++r) ASSERT_EQ(screen[r], storedRow(r)) << "row " << r;
  EXPECT_EQ(screen[5][0], 3);
  EXPECT_EQ(screen[5][1], 15);
}

// The clock moves only when the test moves it: every key test of the pass sets it to `target`.
TEST_F(RenderTest, TimeUsedSumsThePassesInThirtyTwoBits) {
  struct Pass {
    std::int32_t start, end;
    int firstRow;
    bool esc;
  };
  const Pass passes[] = {
      {1000, 1040, 0, true},
      {5000, 5025, 1, true},
      {std::numeric_limits<std::int32_t>::max() - 5, std::numeric_limits<std::int32_t>::min() + 10,
       2, false},
  };
  picture.maxIter = 8;  // quick rows
  std::uint32_t expected = 0;
  std::int32_t target = 0;
  host.atKeyCheck = [&] { pc::machine().clock.fixedTicks = target; };
  for (const Pass& p : passes) {
    pc::machine().clock.fixedTicks = p.start;
    target = p.end;
    if (p.esc) pressKeys({kKeyEscape});
    ASSERT_EQ(picture.linesDone, p.firstRow);
    renderPass(stepsOfPicture());
    // The subtraction is done unsigned because the signed difference would overflow in the
    // wrapping pass.
    expected += static_cast<std::uint32_t>(p.end) - static_cast<std::uint32_t>(p.start);
    EXPECT_EQ(picture.timeUsed, expected);
    EXPECT_EQ(picture.unsaved, 1);
  }
  EXPECT_EQ(picture.linesDone, 350);
  EXPECT_EQ(expected, 40u + 25u + 16u);
}

// Keys other than Esc are read and dropped, an extended key whole: Alt-] arrives as 0 and then
// its scan code 27, which must not count as Esc.
TEST_F(RenderTest, OtherKeysAreDroppedWithoutStopping) {
  picture.maxIter = 1;
  pressKeys({0x1B00, kKeyX, 0x4800, 0x1E61});
  showPicture();
  EXPECT_EQ(picture.linesDone, 350);
  EXPECT_EQ(host.waits, 1);  // only the zoom window waited
  EXPECT_EQ(screen[349], ScreenRow{});
}

TEST_F(RenderTest, DegenerateAndHugeWindowsRenderDefinedColours) {
  constexpr double big = std::numeric_limits<double>::max();
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    reference::Window window;
    // With no usable x step every column has the same x, so a row can hold only one colour.
    bool uniformRows;
    bool allBlack;
  };
  const Case cases[] = {
      {"zero width", {0.3, 0.3, -1.0, 1.0, 320}, true, false},
      {"zero width and height", {-0.75, -0.75, 0.1, 0.1, 320}, true, false},
      {"zero height", {-2.0, 1.0, 0.5, 0.5, 320}, false, false},
      {"beyond the double range", {-big, big, -big, big, 320}, false, false},
      {"huge", {-1e300, 1e300, -1e300, 1e300, 320}, false, false},
      {"infinite", {-inf, inf, -inf, inf, 320}, false, false},
      {"NaN", {nan, nan, nan, nan, 320}, true, true},
      {"mirrored", {1.12, -2.11, 1.25, -1.25, 320}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setWindow(c.window);
    // Two rows per window are enough, and the pass ends by itself with 0.
    picture.linesDone = 348;
    ASSERT_EQ(egaOpen(), 0);
    EXPECT_EQ(renderPass(stepsOfPicture()), 0);
    EXPECT_EQ(picture.linesDone, 350);
    for (int r = 348; r < 350; ++r) {
      const ScreenRow expected = reference::row(c.window, r);
      EXPECT_EQ(storedRow(r), expected) << "row " << r;
      EXPECT_EQ(shownRow(r), expected) << "row " << r;
      if (c.uniformRows) {
        ScreenRow same{};
        same.fill(expected[0]);
        EXPECT_EQ(storedRow(r), same) << "row " << r;
      }
      if (c.allBlack) {
        EXPECT_EQ(storedRow(r), ScreenRow{});
      }
    }
  }
}

// linesDone outside 0..350 never reaches a row beyond the 350.
TEST_F(RenderTest, LinesDoneOutOfRangeStaysWithinTheRows) {
  fillRowsWithPattern();
  // Above 350 the redraw stops at the last row, nothing is computed, and the value itself stays
  // 400.
  picture.linesDone = 400;
  showPicture();
  EXPECT_EQ(picture.linesDone, 400);
  ASSERT_EQ(screen.size(), 350u);
  EXPECT_EQ(screen[349], storedRow(349));

  screen.clear();
  picture.maxIter = 1;
  // A negative count starts at row 0. The pattern left there is not black, so the black row
  // checked at the end proves that row 0 was computed and stored again.
  picture.linesDone = -5;
  showPicture();
  EXPECT_EQ(picture.linesDone, 350);
  EXPECT_EQ(storedRow(0), ScreenRow{});
}

TEST_F(RenderTest, RowWithoutABlockIsShownButNotStored) {
  // The pointer is kept and put back after the run, because row 10 has no block only while the
  // picture is shown.
  PictureRow* const kept = picture.rows[10];
  picture.rows[10] = nullptr;
  picture.linesDone = 0;
  picture.maxIter = 2;
  showPicture();
  picture.rows[10] = kept;
  EXPECT_EQ(picture.linesDone, 350);
  // The reference needs the same limit of 2 iterations as `picture`, since the colours depend on
  // it.
  EXPECT_EQ(screen[10], reference::row({-2.11, 1.12, -1.25, 1.25, 2}, 10));
}

TEST_F(RenderTest, EnterAndLeaveGraphics) {
  // All ten are switched on first; otherwise finding them off in graphics mode would prove
  // nothing.
  for (int n = 1; n <= 10; ++n) kbdSetHotkey(n, [] {});
  enterGraphics();
  EXPECT_EQ(bda::videoMode(), 0x10);
  EXPECT_EQ(egaMode.egaSavedMode, 3);
  EXPECT_EQ(graphicsUsed, 1);
  for (int n = 0; n < 10; ++n) EXPECT_EQ(hotkeys.enabled[n], 0);
  leaveGraphics();
  EXPECT_EQ(bda::videoMode(), savedTextMode);
  EXPECT_EQ(pc::machine().ega.geometry.rows, 25);
}

}  // namespace
