// The keystrokes planned for pointer gestures, as pure functions of what the program shows: the
// zoom window's moves (edge keys, large moves, single steps, + and −, Return, Esc), the file
// list's arrows and the menu's letters, and one gesture at a time held for the program.
#include "frontend/mouse/gesture_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/mouse/gestures.h"
#include "numeric/extended.h"
#include "shell/program_view.h"
#include "support/pointer_keys.h"

namespace mouse {
namespace {

using namespace pointertest;
using Keys = std::vector<std::uint16_t>;
using Ld = numeric::Ext;

// The default window's zoom view: centre at column 320, 175 steps above the bottom (row 174),
// half-width 10 steps.
pc::ZoomView defaultView() {
  pc::ZoomView v;
  v.xMin = -2.11;
  v.xMax = 1.12;
  v.yMin = -1.25;
  v.yMax = 1.25;
  v.dx = static_cast<double>((Ld(v.xMax) - v.xMin) / 640);
  v.dy = static_cast<double>((Ld(v.yMax) - v.yMin) / 350);
  v.centreX = static_cast<double>((Ld(v.xMax) + v.xMin) / 2);
  v.centreY = static_cast<double>((Ld(v.yMax) + v.yMin) / 2);
  v.halfWidth = static_cast<double>((Ld(v.xMax) - v.xMin) / 64);
  v.rules = programView().zoomRules;
  return v;
}

Keys repeat(std::uint16_t key, int times) { return Keys(std::size_t(times), key); }
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GestureKeys, TheDefaultViewIsReadAsPixels) {
  const pc::ZoomView v = defaultView();
  ASSERT_TRUE(centrePixel(v));
  EXPECT_EQ(centrePixel(v)->x, 320);
  EXPECT_EQ(centrePixel(v)->y, 174);
  EXPECT_EQ(halfWidthSteps(v), 10);
  EXPECT_DOUBLE_EQ(pixelReal(v, 0), -2.11);
  EXPECT_DOUBLE_EQ(pixelImaginary(v, 349), -1.25);
}

struct MoveCase {
  const char* name;
  Pixel to;
  bool scrollLock;
  Keys keys;
};

TEST(GestureKeys, CentreMovesTakeTheShortestWayOfTheZoomWindowsKeys) {
  const MoveCase cases[] = {
      {"nowhere", {320, 174}, false, {}},
      {"right 21: one large, six single",
       {341, 174},
       false,
       Keys{kKeyLargeRight} + repeat(kKeyRight, 6)},
      {"left 30 and up 15: large moves before single ones",
       {290, 159},
       false,
       repeat(kKeyLargeLeft, 2) + Keys{kKeyLargeUp}},
      {"down 3 and left 1", {319, 177}, false, Keys{kKeyLeft} + repeat(kKeyDown, 3)},
      {"near the left edge: Home first", {2, 174}, false, Keys{kKeyHome} + repeat(kKeyRight, 2)},
      {"the top left pixel", {0, 0}, false, Keys{kKeyHome, kKeyPgUp} + Keys{kKeyDown}},
      {"the bottom right pixel", {639, 349}, false, Keys{kKeyEnd, kKeyPgDn, kKeyLeft}},
      {"beyond the picture: its edge", {-500, 9000}, false, Keys{kKeyHome, kKeyPgDn}},
      // A large move that would end on the edge itself is refused by the zoom window: Home then.
      {"15 steps from the left edge", {15, 174}, false, Keys{kKeyHome, kKeyLargeRight}},
      // Scroll Lock makes every arrow a large move: the nearest place they reach.
      {"Scroll Lock: 22 right is one large", {342, 174}, true, Keys{kKeyLargeRight}},
      {"Scroll Lock: 23 right is two large", {343, 174}, true, repeat(kKeyLargeRight, 2)},
  };
  for (const MoveCase& c : cases) {
    ZoomTarget target;
    target.centre = c.to;
    EXPECT_EQ(zoomKeys(defaultView(), target, c.scrollLock), c.keys) << c.name;
  }
}

TEST(GestureKeys, LargeMovesAlwaysEndInsideThePicture) {
  // From every column to every column along one row, the keys' positions stay where the zoom
  // window lets them go: a large move ends strictly inside, a single step starts inside.
  pc::ZoomView v = defaultView();
  for (int from = -1; from <= 640; from += 13) {
    v.centreX = pixelReal(v, from);
    for (int to = 0; to < 640; ++to) {
      ZoomTarget target;
      target.centre = Pixel{to, 174};
      int at = from;
      for (std::uint16_t key : zoomKeys(v, target, false)) {
        switch (key) {
          case kKeyHome: at = 0; break;
          case kKeyEnd: at = 640; break;
          case kKeyLargeRight:
            at += 15;
            ASSERT_LT(at, 640) << from << " to " << to;
            break;
          case kKeyLargeLeft:
            at -= 15;
            ASSERT_GT(at, 0) << from << " to " << to;
            break;
          case kKeyRight: ASSERT_LT(at++, 640); break;
          case kKeyLeft: ASSERT_GT(at--, 0); break;
          default: FAIL() << "key " << key;
        }
      }
      ASSERT_EQ(at, to) << "from " << from;
    }
  }
}

TEST(GestureKeys, HalfWidthCommitAndLeave) {
  ZoomTarget target;
  target.halfWidthSteps = 4;
  EXPECT_EQ(zoomKeys(defaultView(), target, false), repeat(kKeyMinus, 6));
  target.halfWidthSteps = 900;  // beyond what + reaches: up to 320 steps
  EXPECT_EQ(zoomKeys(defaultView(), target, false), repeat(kKeyPlus, 310));
  target = {};
  target.centre = Pixel{321, 174};
  target.halfWidthSteps = 11;
  target.commit = true;
  EXPECT_EQ(zoomKeys(defaultView(), target, false), (Keys{kKeyRight, kKeyPlus, kKeyEnter}));
  target.leave = true;
  EXPECT_EQ(zoomKeys(defaultView(), target, false), Keys{kKeyEsc});
}

TEST(GestureKeys, AWindowWithoutWidthGetsNoMoves) {
  pc::ZoomView v = defaultView();
  v.xMax = v.xMin;
  v.dx = 0;
  ZoomTarget target;
  target.centre = Pixel{10, 10};
  target.halfWidthSteps = 40;
  target.commit = true;
  EXPECT_FALSE(centrePixel(v));
  EXPECT_EQ(zoomKeys(v, target, false), Keys{kKeyEnter});
}

// 15 items in 7 columns and 2 rows, starting at screen cell (5, 4), 10 columns a cell.
pc::ChoiceView fileList(int selected, int first = 0) {
  pc::ChoiceView v;
  v.left = 5;
  v.top = 4;
  v.cellWidth = 10;
  v.columns = 7;
  v.rows = 2;
  v.first = first;
  v.count = 15;
  v.selected = selected;
  v.keys = programView().choiceKeys;
  return v;
}

TEST(GestureKeys, TheFileListsHighlightMovesOnlyOverItems) {
  struct Case {
    int from, to;
    bool commit;
    Keys keys;
  };
  const Case cases[] = {
      {0, 0, true, {kKeyEnter}},
      {6, 8, false, repeat(kKeyRight, 2)},                    // from a row's end into the next row
      {1, 12, false, repeat(kKeyRight, 4) + Keys{kKeyDown}},  // across row 0, then down
      {14, 2, false, repeat(kKeyUp, 2) + repeat(kKeyRight, 2)},  // up first, then across row 0
      {12, 1, false, Keys{kKeyUp} + repeat(kKeyLeft, 4)},        // up first, then across row 0
      {13, 14, true, Keys{kKeyRight, kKeyEnter}},
      {3, 99, false, Keys{kKeyUp}},  // no such item: the last one (14) instead
  };
  for (const Case& c : cases) {
    ChoiceTarget target;
    target.index = c.to;
    target.commit = c.commit;
    // Item 3 lies in row 0: to item 14 (row 2, column 0) it goes left 3 in row 0 and down 2.
    if (c.to == 99) {
      EXPECT_EQ(choiceKeys(fileList(c.from), target), repeat(kKeyLeft, 3) + repeat(kKeyDown, 2));
      continue;
    }
    EXPECT_EQ(choiceKeys(fileList(c.from), target), c.keys) << c.from << " to " << c.to;
  }
}

TEST(GestureKeys, CellsOfTheScreenNameTheirItems) {
  const pc::ChoiceView v = fileList(0, 7);  // scrolled: item 7 in the top-left cell
  EXPECT_EQ(itemAt(v, 5, 4), 7);
  EXPECT_EQ(itemAt(v, 14, 4), 7);
  EXPECT_EQ(itemAt(v, 15, 4), 8);
  EXPECT_EQ(itemAt(v, 5, 5), 14);
  EXPECT_EQ(itemAt(v, 15, 5), std::nullopt);  // item 15 does not exist
  EXPECT_EQ(itemAt(v, 4, 4), std::nullopt);
  EXPECT_EQ(itemAt(v, 5, 6), std::nullopt);
  EXPECT_EQ(itemAt(v, 75, 4), std::nullopt);  // right of the seventh column
}

TEST(GestureKeys, AMenuItemIsChosenByItsLetter) {
  pc::ChoiceView menu;
  menu.left = 7;
  menu.top = 7;
  menu.cellWidth = 27;
  menu.rows = 6;
  menu.count = 6;
  menu.selected = 4;
  menu.acrossKeys = false;
  menu.keys = programView().choiceKeys;
  const char* letters = "HVLRNA";
  for (int i = 0; i < 6; ++i) menu.letters[std::size_t(i)] = std::uint8_t(letters[i]);
  ChoiceTarget target;
  target.index = 1;
  EXPECT_EQ(choiceKeys(menu, target), Keys{0x2F56});  // V
  target.moveOnly = true;                             // the wheel moves the bar instead
  EXPECT_EQ(choiceKeys(menu, target), repeat(kKeyUp, 3));
}

// --- one gesture at a time ----------------------------------------------------------------------

Keys drain(Gestures& g, const pc::ZoomView& v) {
  Keys keys;
  while (const auto key = g.next(v, std::nullopt, false)) keys.push_back(*key);
  return keys;
}

TEST(Gestures, AFloodOfNotchesIsOnePlanWithinTheLimits) {
  Gestures g;
  const pc::ZoomView v = defaultView();
  for (int i = 0; i < 1000; ++i) g.zoomWheel(v, -1);  // towards the user: larger
  std::string planned;
  const auto first = g.next(v, std::nullopt, false, &planned);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, kKeyPlus);
  EXPECT_EQ(planned.rfind("gesture wheel -1: 0D2Bh", 0), 0u) << planned;
  EXPECT_EQ(drain(g, v).size(), 309u);  // up to 320 steps, never more
  EXPECT_FALSE(g.pending());
  // Each notch is the same number of steps; turning back acts at once.
  g.zoomWheel(v, -2);
  g.zoomWheel(v, 1);
  EXPECT_EQ(drain(g, v), repeat(kKeyPlus, kWheelSteps));
}

TEST(Gestures, ANewGestureReplacesTheWaitingKeys) {
  Gestures g;
  pc::ZoomView v = defaultView();
  g.zoomPoint(v, {0, 174}, false);
  ASSERT_EQ(g.next(v, std::nullopt, false), kKeyHome);
  v.centreX = v.xMin;  // the program took Home
  // A drag goes on: planned afresh from where the program's centre is now.
  g.zoomPoint(v, {20, 174}, true);
  g.zoomPoint(v, {40, 174}, true);
  std::string planned;
  EXPECT_EQ(g.next(v, std::nullopt, false, &planned), kKeyLargeRight);
  EXPECT_EQ(planned,
            "gesture drag 40,174: 8F00h 8F00h 4D00h 4D00h 4D00h 4D00h 4D00h 4D00h 4D00h 4D00h "
            "4D00h 4D00h");
  // A right click replaces everything by Esc.
  g.zoomLeave();
  EXPECT_EQ(drain(g, v), Keys{kKeyEsc});
}

TEST(Gestures, AGestureWhoseWindowHasGoneIsDropped) {
  Gestures g;
  g.zoomPoint(defaultView(), {100, 100}, false);
  EXPECT_EQ(g.next(std::nullopt, fileList(0), false), std::nullopt);
  EXPECT_FALSE(g.pending());
  g.choiceClick(fileList(0), 3, true);
  EXPECT_EQ(g.next(defaultView(), std::nullopt, false), std::nullopt);
  EXPECT_FALSE(g.pending());
  // A typed key wins too.
  g.choiceClick(fileList(0), 3, true);
  g.cancel();
  EXPECT_EQ(g.next(std::nullopt, fileList(0), false), std::nullopt);
}

TEST(Gestures, TheWheelMovesTheListsHighlightByRows) {
  Gestures g;
  const pc::ChoiceView v = fileList(9);
  g.choiceWheel(v, 5);  // up: one row is all there is
  Keys keys;
  while (const auto key = g.next(std::nullopt, v, false)) keys.push_back(*key);
  EXPECT_EQ(keys, Keys{kKeyUp});
  g.choiceWheel(v, -1);  // down from 9: item 16 does not exist, so nothing
  keys.clear();
  while (const auto key = g.next(std::nullopt, v, false)) keys.push_back(*key);
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace mouse
