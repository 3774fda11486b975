// Windows: the opening animation, frame, title, shadow and covered rectangle, the refusals, and
// the round trip that puts back every cell and the console state.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

// Shaded cells keep their character and get this attribute. fillPattern uses attributes from 0x10
// up, so a cell of the pattern cannot look shaded by chance.
constexpr std::uint8_t kShadow = 0x07;

// Everything a window's opening and closing must leave as it was.
struct ConsoleSnapshot {
  std::vector<std::uint8_t> cells;
  TextInfo info;
  int whereX, whereY, attribute, cursorVisible, highlighted;
  std::uint16_t cursorShape, biosCursor;

  // The state is read both through the console and screen functions and straight from the BIOS
  // data area. A console that remembered the right cursor but failed to set it would still be
  // caught.
  static ConsoleSnapshot take() {
    ConsoleSnapshot s{};
    s.cells = ScreenTest::snapshot();
    conGetInfo(&s.info);
    s.whereX = conWhereX();
    s.whereY = conWhereY();
    s.attribute = scrAttr();
    s.cursorVisible = scrCursorVisible();
    s.highlighted = scrHighlighted();
    s.cursorShape = bda::readWord(bda::kCursorShape);
    s.biosCursor = bda::cursorPosition(0);
    return s;
  }
};

// The fields are compared one by one so that a failure names the value that changed. The mode, the
// screen size and the normal attribute are not compared.
void expectSame(const ConsoleSnapshot& a, const ConsoleSnapshot& b) {
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_EQ(a.info.winLeft, b.info.winLeft);
  EXPECT_EQ(a.info.winTop, b.info.winTop);
  EXPECT_EQ(a.info.winRight, b.info.winRight);
  EXPECT_EQ(a.info.winBottom, b.info.winBottom);
  EXPECT_EQ(a.info.attribute, b.info.attribute);
  EXPECT_EQ(a.info.curX, b.info.curX);
  EXPECT_EQ(a.info.curY, b.info.curY);
  EXPECT_EQ(a.whereX, b.whereX);
  EXPECT_EQ(a.whereY, b.whereY);
  EXPECT_EQ(a.attribute, b.attribute);
  EXPECT_EQ(a.cursorVisible, b.cursorVisible);
  EXPECT_EQ(a.highlighted, b.highlighted);
  EXPECT_EQ(a.cursorShape, b.cursorShape);
  EXPECT_EQ(a.biosCursor, b.biosCursor);
}

class WindowTest : public ScreenTest {
 protected:
  // The host is a member of the fixture so that it outlives the test body. TearDown can then still
  // close windows with it attached, and detaches it before it is destroyed.
  testsupport::ScriptedHost host;
  void attachRecorder() {
    host.endWhenDone = false;
    pc::attachHost(&host);
  }
};

TEST_F(WindowTest, HelpWindowOverAFilledScreen) {
  fillPattern();
  const auto before = snapshot();
  auto original = [&](int x, int y) { return cellOf(before, x, y); };
  attachRecorder();
  // BIOS function 06h scrolls a window up and, asked for no lines, blanks it, so counting its
  // calls counts the areas cleared.
  const auto clears = videoCalls(0x06);

  ASSERT_EQ(winOpen(11, 5, 63, 21, 0x70, 0x71, " HJELP ", 2), 1);

  // Seven animation frames and the window's own, each cleared through the BIOS, and the interior.
  EXPECT_EQ(videoCalls(0x06) - clears, 7u + 1u + 1u);
  // The first pause, of 1, comes before any frame is drawn. The seven of 20 follow one animation
  // frame each, and the final window is drawn without a pause after it.
  EXPECT_EQ(host.pauses, (std::vector<std::uint32_t>{1, 20, 20, 20, 20, 20, 20, 20}));

  // Frame: double lines in the frame attribute, the title from column 34.
  EXPECT_EQ(cell(11, 5), (Cell{0xC9, 0x71}));
  EXPECT_EQ(cell(12, 5), (Cell{0xCD, 0x71}));
  EXPECT_EQ(cell(63, 5), (Cell{0xBB, 0x71}));
  EXPECT_EQ(cell(11, 6), (Cell{0xBA, 0x71}));
  EXPECT_EQ(cell(63, 20), (Cell{0xBA, 0x71}));
  EXPECT_EQ(cell(11, 21), (Cell{0xC8, 0x71}));
  EXPECT_EQ(cell(40, 21), (Cell{0xCD, 0x71}));
  EXPECT_EQ(cell(63, 21), (Cell{0xBC, 0x71}));
  EXPECT_EQ(cell(33, 5), (Cell{0xCD, 0x71}));
  const char* title = " HJELP ";
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cell(34 + i, 5), (Cell{std::uint8_t(title[i]), 0x71})) << i;
  EXPECT_EQ(cell(41, 5), (Cell{0xCD, 0x71}));

  // Interior blank in the fill attribute.
  for (int y = 6; y <= 20; ++y)
    for (int x = 12; x <= 62; ++x) ASSERT_EQ(cell(x, y), (Cell{' ', 0x70})) << x << "," << y;

  // Shadow: two columns on rows 6..21 and row 22 from column 13 to 65, characters kept.
  for (int y = 6; y <= 21; ++y)
    for (int x = 64; x <= 65; ++x)
      EXPECT_EQ(cell(x, y), (Cell{original(x, y).character, kShadow})) << x << "," << y;
  for (int x = 13; x <= 65; ++x)
    EXPECT_EQ(cell(x, 22), (Cell{original(x, 22).character, kShadow})) << x;
  // These cells lie just outside the shadow: beside the top row, right of the two columns, at both
  // ends of the bottom row and below it.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{64, 5}, {65, 5}, {66, 6}, {12, 22}, {66, 22}, {11, 23}})
    EXPECT_EQ(cell(x, y), original(x, y)) << x << "," << y;

  // The console writes inside the window.
  TextInfo info;
  conGetInfo(&info);
  EXPECT_EQ(info.winLeft, 12);
  EXPECT_EQ(info.winTop, 6);
  EXPECT_EQ(info.winRight, 62);
  EXPECT_EQ(info.winBottom, 20);
  EXPECT_EQ(info.attribute, 0x70);
  EXPECT_EQ(biosCursor(), std::make_pair(12, 6));
  EXPECT_EQ(scrCursorVisible(), 1);

  ASSERT_EQ(windows.winDepth, 1);
  // The saved rectangle includes the shadow, two columns to the right (63 + 2 = 65) and one row
  // below (21 + 1 = 22). With the window alone saved, closing would leave the shaded cells on the
  // screen.
  const SavedWindow& saved = windows.stack[0];
  EXPECT_EQ(saved.left, 11);
  EXPECT_EQ(saved.top, 5);
  EXPECT_EQ(saved.right, 65);
  EXPECT_EQ(saved.bottom, 22);

  winClose();
  EXPECT_EQ(snapshot(), before);
}

// Looks at the screen at every pause of the opening animation, so each frame can be checked
// before the next one covers it.
struct FrameRecorder {
  testsupport::ScriptedHost host;
  std::vector<std::vector<std::uint8_t>> frames;
  // The callback holds a pointer to this object, so the recorder must stay in place while the host
  // can still call it.
  FrameRecorder() {
    host.atPause = [this](std::uint32_t) { frames.push_back(ScreenTest::snapshot()); };
  }
};

// The help window's animation grows from the centre cell (37, 13) by four columns on each side
// and one row at top and bottom per frame, every frame double-lined, cleared and shadowed.
TEST_F(WindowTest, AnimationGrowsTheFrameFromTheCentre) {
  fillPattern();
  const auto before = snapshot();
  FrameRecorder recorder;
  pc::attachHost(&recorder.host);
  ASSERT_EQ(winOpen(11, 5, 63, 21, 0x70, 0x71, " HJELP ", 2), 1);
  // The recorder is detached as soon as the window is open, since only the pauses of the opening
  // are wanted.
  pc::attachHost(nullptr);

  ASSERT_EQ(recorder.frames.size(), 8u);  // the first pause comes before any frame
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    // Entry 0 is the screen before the first frame, so frame k is at k + 1.
    const auto& frame = recorder.frames[std::size_t(k) + 1];
    // The centre is (11 + 63) / 2 = 37 and (5 + 21) / 2 = 13. The last frame, k = 6, spans (13,
    // 7)-(61, 19), which leaves the final window one step larger on every side that the animation
    // grows: two columns and two rows beyond it.
    const int l = 37 - 4 * k, r = 37 + 4 * k, t = 13 - k, b = 13 + k;
    EXPECT_EQ(cellOf(frame, r, b), (Cell{0xBC, 0x71}));
    EXPECT_EQ(cellOf(frame, r + 1, b).attribute, kShadow);
    EXPECT_EQ(cellOf(frame, r + 2, b).attribute, kShadow);
    if (k == 0) continue;  // a one-cell frame: its bottom right corner wins, no shadow below
    // The bottom shadow begins two columns right of the frame's left edge, the same offset as
    // under a finished window.
    EXPECT_EQ(cellOf(frame, l + 2, b + 1).attribute, kShadow);
    EXPECT_EQ(cellOf(frame, l, t), (Cell{0xC9, 0x71}));
    EXPECT_EQ(cellOf(frame, l + 1, t), (Cell{0xCD, 0x71}));
    EXPECT_EQ(cellOf(frame, r, t), (Cell{0xBB, 0x71}));
    EXPECT_EQ(cellOf(frame, l, t + 1), (Cell{0xBA, 0x71}));
    EXPECT_EQ(cellOf(frame, l, b), (Cell{0xC8, 0x71}));
    EXPECT_EQ(cellOf(frame, l + 1, t + 1), (Cell{' ', 0x70}));
    EXPECT_EQ(cellOf(frame, l - 1, t), cellOf(before, l - 1, t)) << "nothing beyond the frame";
    EXPECT_EQ(cellOf(frame, l, t - 1), cellOf(before, l, t - 1)) << "nothing beyond the frame";
  }
}

TEST_F(WindowTest, SmallOrDisabledAnimationsDrawOnlyTheWindow) {
  struct Case {
    const char* name;
    int explode;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {"one interior row is not animated", 1, 2, 2, 30, 4},
      {"animation switched off", 0, 11, 5, 63, 21},
  };
  attachRecorder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is shared by the cases, so pauses from an earlier one have to be removed first.
    host.pauses.clear();
    winSetExplode(c.explode);
    const auto clears = videoCalls(0x06);
    ASSERT_EQ(winOpen(c.left, c.top, c.right, c.bottom, 0x1F, 0x1E, " X ", 1), 1);
    // Two clears are the window's own and its interior. An animation would add one for each of its
    // frames, and pauses as well.
    EXPECT_EQ(videoCalls(0x06) - clears, 2u);
    EXPECT_TRUE(host.pauses.empty());
    winClose();
  }
}

TEST_F(WindowTest, ShadowIsCutAtTheRightEdge) {
  struct Case {
    int right;
    int coverRight;
    std::vector<int> shadedColumns;  // on rows 6..10
  };
  // Two shadow columns are wanted, but none may go beyond column 80. A right edge at 78 leaves
  // room for both, 79 for one and 80 for none, and the saved rectangle shrinks in the same way.
  const Case cases[] = {{80, 80, {}}, {79, 80, {80}}, {78, 80, {79, 80}}, {70, 72, {71, 72}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    fillPattern();
    const auto before = snapshot();
    ASSERT_EQ(winOpen(60, 5, c.right, 10, 0x1F, 0x1E, "", 1), 1);
    EXPECT_EQ(windows.stack[0].right, c.coverRight);
    for (int y = 6; y <= 10; ++y) {
      for (int x : c.shadedColumns) EXPECT_EQ(cell(x, y).attribute, kShadow) << x << "," << y;
      // Rows follow each other in memory, so a shadow that ran past column 80 would appear in
      // column 1 of the next row.
      EXPECT_EQ(cell(1, y + 1), cellOf(before, 1, y + 1)) << "no wrap to the next row";
    }
    EXPECT_EQ(cell(c.right, 7), (Cell{0xB3, 0x1E}));
    // Row 11: from column 62 to the last shadow column that fits.
    EXPECT_EQ(cell(61, 11), cellOf(before, 61, 11));
    // The bottom shadow starts at the left edge plus two, 62, and is cut at the same column as the
    // side shadow.
    for (int x = 62; x <= c.coverRight; ++x) EXPECT_EQ(cell(x, 11).attribute, kShadow) << x;
    winClose();
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(WindowTest, NoBottomShadowOnTheLastRow) {
  fillPattern();
  const auto before = snapshot();
  ASSERT_EQ(winOpen(10, 20, 30, 25, 0x1F, 0x1E, "", 2), 1);
  // A window ending on row 25 has no row for a bottom shadow, so the saved rectangle ends there
  // too. The side shadow is still drawn in full.
  EXPECT_EQ(windows.stack[0].bottom, 25);
  EXPECT_EQ(windows.stack[0].right, 32);
  for (int y = 21; y <= 25; ++y) EXPECT_EQ(cell(31, y).attribute, kShadow);
  const auto after = snapshot();
  // The screen's 25 rows take 80 * 25 * 2 = 4000 bytes, so the rest of the snapshot is memory
  // below the last row.
  EXPECT_TRUE(std::equal(after.begin() + 4000, after.end(), before.begin() + 4000))
      << "nothing below the screen";
  winClose();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowTest, WithoutShadowTheWindowCoversOnlyItself) {
  fillPattern();
  const auto before = snapshot();
  // Without a shadow the saved rectangle is the window itself, and the cells where the shadow
  // would have started, to the right and below, must keep the pattern.
  winSetShadow(0);
  ASSERT_EQ(winOpen(10, 5, 30, 10, 0x1F, 0x1E, "", 1), 1);
  EXPECT_EQ(windows.stack[0].right, 30);
  EXPECT_EQ(windows.stack[0].bottom, 10);
  EXPECT_EQ(cell(31, 6), cellOf(before, 31, 6));
  EXPECT_EQ(cell(12, 11), cellOf(before, 12, 11));
  winClose();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowTest, MissingTitleIsAnEmptyOne) {
  ASSERT_EQ(winOpen(10, 5, 30, 10, 0x1F, 0x1E, nullptr, 1), 1);
  // A null title leaves the single line unbroken between the two corners.
  for (int x = 11; x <= 29; ++x) EXPECT_EQ(cell(x, 5), (Cell{0xC4, 0x1E})) << x;
}

TEST_F(WindowTest, UnframedOneColumnWindow) {
  fillPattern();
  const auto before = snapshot();
  // Style 0 draws no frame, no title and no shadow. The whole rectangle is filled in the fill
  // attribute and becomes the console window, which is why a single column is enough here.
  ASSERT_EQ(winOpen(10, 5, 10, 8, 0x4E, 0x4F, " T ", 0), 1);
  for (int y = 5; y <= 8; ++y) EXPECT_EQ(cell(10, y), (Cell{' ', 0x4E}));
  EXPECT_EQ(cell(11, 6), cellOf(before, 11, 6)) << "no shadow";
  EXPECT_EQ(cell(12, 9), cellOf(before, 12, 9)) << "no shadow";
  TextInfo info;
  conGetInfo(&info);
  EXPECT_EQ(info.winLeft, 10);
  EXPECT_EQ(info.winRight, 10);
  EXPECT_EQ(info.winTop, 5);
  EXPECT_EQ(info.winBottom, 8);
  winClose();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowTest, RefusedOpeningsChangeNothing) {
  struct Case {
    const char* name;
    int left, top, right, bottom, style;
  };
  // A frame needs at least one interior column and row, so three by three is the smallest framed
  // window. Without a frame the edges may coincide but not cross, and the only styles are 0, 1 and
  // 2.
  const Case cases[] = {
      {"framed and two columns wide", 10, 5, 11, 10, 1},
      {"framed and two rows high", 10, 5, 20, 6, 2},
      {"unframed with right before left", 10, 5, 9, 10, 0},
      {"unframed with bottom above top", 10, 5, 20, 4, 0},
      {"style 3", 10, 5, 30, 10, 3},
      {"negative style", 10, 5, 30, 10, -1},
  };
  fillPattern();
  // The window and cursor are moved away from their start-up values, so a refusal that reset the
  // console to its defaults would be noticed.
  conWindow(3, 3, 40, 12);
  conGoto(4, 2);
  const auto before = ConsoleSnapshot::take();
  const auto budget = rt::memoryAvailable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(winOpen(c.left, c.top, c.right, c.bottom, 0x1F, 0x1E, " R ", c.style), 0);
    EXPECT_EQ(windows.winDepth, 0);
    // A refused opening must not keep a save buffer either.
    EXPECT_EQ(rt::memoryAvailable(), budget);
    expectSame(ConsoleSnapshot::take(), before);
  }
}

TEST_F(WindowTest, TheEleventhWindowIsRefused) {
  fillPattern();
  const auto before = ConsoleSnapshot::take();
  // Each window is shifted by three columns and one row and overlaps the one before it. The screen
  // can only come back whole if the saved rectangles are put back in reverse order.
  for (int i = 0; i < kMaxWindows; ++i)
    ASSERT_EQ(winOpen(1 + 3 * i, 1 + i, 30 + 3 * i, 8 + i, 0x10 + i, 0x1F, " W ", 1 + i % 2), 1);
  const auto full = ConsoleSnapshot::take();
  // This rectangle would be valid on an empty stack, so the refusal is due to the depth alone.
  EXPECT_EQ(winOpen(5, 5, 20, 10, 0x4F, 0x4F, " E ", 1), 0);
  EXPECT_EQ(windows.winDepth, kMaxWindows);
  expectSame(ConsoleSnapshot::take(), full);
  for (int i = 0; i < kMaxWindows; ++i) winClose();
  expectSame(ConsoleSnapshot::take(), before);
  // With the depth at 0 a further close must not reach below the start of the stack.
  winClose();  // nothing open: nothing happens
  expectSame(ConsoleSnapshot::take(), before);
}

TEST_F(WindowTest, SaveBufferIsCountedAgainstTheMemoryBudget) {
  const auto available = rt::memoryAvailable();
  ASSERT_EQ(winOpen(11, 5, 63, 21, 0x70, 0x71, " HJELP ", 2), 1);
  // The saved rectangle with its shadow is columns 11 to 65 and rows 5 to 22, so 55 by 18 cells of
  // two bytes, 1980 bytes.
  EXPECT_EQ(available - rt::memoryAvailable(), std::size_t(55 * 18 * 2));
  winClose();
  EXPECT_EQ(rt::memoryAvailable(), available);
}

TEST_F(WindowTest, FailedAllocationLeavesTheScreenAndCursorAsTheyWere) {
  for (const int visible : {1, 0}) {
    SCOPED_TRACE(visible);
    // A machine without memory makes the save buffer's allocation fail although the rectangle and
    // style are valid.
    bootMachine({.memoryKB = 0});
    fillPattern();
    if (!visible) scrCursorOff();
    const auto before = ConsoleSnapshot::take();
    EXPECT_EQ(winOpen(11, 5, 63, 21, 0x70, 0x71, " HJELP ", 2), 0);
    EXPECT_EQ(windows.winDepth, 0);
    expectSame(ConsoleSnapshot::take(), before);
    // Both starting states are tried, so a failed opening may neither leave a visible cursor
    // hidden nor show one that was hidden.
    EXPECT_EQ(pc::machine().ega.crtc.cursorDisabled(), !visible);
  }
}

// Opening and closing nested windows puts back every cell and the console's window, cursor,
// attribute, cursor visibility and highlight flag, in colour and in monochrome, with the
// highlight on or off.
TEST_F(WindowTest, NestedRoundTripRestoresEverything) {
  struct Case {
    const char* name;
    pc::AdapterKind adapter;
    int highlight;
    bool cursorVisible;
  };
  const Case cases[] = {
      {"colour", pc::AdapterKind::Ega, 0, true},
      {"colour, cursor hidden", pc::AdapterKind::Ega, 0, false},
      {"colour, highlighted", pc::AdapterKind::Ega, 1, true},
      {"monochrome", pc::AdapterKind::Mono, 0, true},
      {"monochrome, highlighted", pc::AdapterKind::Mono, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bootMachine({.adapter = c.adapter});
    fillPattern();
    // The window, attribute and cursor are all given values of their own before the snapshot, so
    // that a close restoring defaults would fail.
    conWindow(5, 4, 70, 20);
    conSetAttr(0x2A);
    conGoto(7, 3);
    scrSetHighlight(c.highlight);
    if (!c.cursorVisible) scrCursorOff();
    const auto before = ConsoleSnapshot::take();

    ASSERT_EQ(winOpen(11, 5, 63, 21, 0x70, 0x71, " HJELP ", 2), 1);
    // The text changes the first window's cells and cursor after opening, so the two inner windows
    // have to save the screen as it is now and not as the first window drew it.
    conPuts("inside the help box");
    const auto afterFirst = ConsoleSnapshot::take();
    ASSERT_EQ(winOpen(14, 7, 66, 22, 0x5F, 0x5E, "", 2), 1);
    // The highlight is switched on inside the second window. Closing that window must put back the
    // flag the first one had, besides the attribute.
    scrSetHighlight(1);
    ASSERT_EQ(winOpen(2, 2, 47, 4, 0x4F, 0x47, " FEIL ", 2), 1);
    winClose();
    winClose();
    expectSame(ConsoleSnapshot::take(), afterFirst);
    winClose();
    expectSame(ConsoleSnapshot::take(), before);
  }
}

TEST_F(WindowTest, DegenerateFramesLetTheLaterCharacterWin) {
  fillPattern();
  const auto before = snapshot();
  auto original = [&](int x, int y) { return cellOf(before, x, y).character; };

  // Left and right edges fall on the same column, and the right corners 0xBF and 0xD9 are what
  // remains, so the right side is drawn after the left. The side shadow is drawn as usual, on
  // columns 11 and 12 from row 6.
  winFrame(10, 5, 10, 8, 0x10, 0x1F, 1);  // one column
  EXPECT_EQ(cell(10, 5), (Cell{0xBF, 0x1F}));
  EXPECT_EQ(cell(10, 6), (Cell{0xB3, 0x1F}));
  EXPECT_EQ(cell(10, 8), (Cell{0xD9, 0x1F}));
  EXPECT_EQ(cell(11, 6), (Cell{original(11, 6), kShadow}));
  EXPECT_EQ(cell(12, 8), (Cell{original(12, 8), kShadow}));
  EXPECT_EQ(cell(12, 9), cellOf(before, 12, 9)) << "no bottom shadow under a one-column frame";

  // Top and bottom edges share one row here, and the bottom corners win. The side shadow stands
  // beside that same row, whereas a taller frame has it start one row below the top. The
  // animation's first frame, a single cell, is drawn under the same rules.
  winFrame(30, 12, 35, 12, 0x10, 0x1F, 2);  // one row
  EXPECT_EQ(cell(30, 12), (Cell{0xC8, 0x1F}));
  EXPECT_EQ(cell(31, 12), (Cell{0xCD, 0x1F}));
  EXPECT_EQ(cell(35, 12), (Cell{0xBC, 0x1F}));
  EXPECT_EQ(cell(36, 12), (Cell{original(36, 12), kShadow}));
  EXPECT_EQ(cell(37, 12), (Cell{original(37, 12), kShadow}));
  for (int x = 32; x <= 37; ++x) EXPECT_EQ(cell(x, 13), (Cell{original(x, 13), kShadow})) << x;
}

TEST_F(WindowTest, BoxIsASingleLineFrameInTheConsoleAttribute) {
  fillPattern();
  const auto before = snapshot();
  conSetAttr(0x3C);
  // winBox takes no attribute or style of its own, so the console's attribute is set first. Only
  // the border cells may change, which the pattern left inside and below right confirms.
  winBox(5, 5, 10, 8);
  EXPECT_EQ(cell(5, 5), (Cell{0xDA, 0x3C}));
  EXPECT_EQ(cell(7, 5), (Cell{0xC4, 0x3C}));
  EXPECT_EQ(cell(10, 5), (Cell{0xBF, 0x3C}));
  EXPECT_EQ(cell(5, 7), (Cell{0xB3, 0x3C}));
  EXPECT_EQ(cell(10, 6), (Cell{0xB3, 0x3C}));
  EXPECT_EQ(cell(5, 8), (Cell{0xC0, 0x3C}));
  EXPECT_EQ(cell(9, 8), (Cell{0xC4, 0x3C}));
  EXPECT_EQ(cell(10, 8), (Cell{0xD9, 0x3C}));
  EXPECT_EQ(cell(7, 6), cellOf(before, 7, 6)) << "nothing cleared";
  EXPECT_EQ(cell(11, 9), cellOf(before, 11, 9)) << "no shadow";
}

}  // namespace
