// The selection grid: the highlight's moves over 15 items in 7 columns, the drawing of the cells,
// the footer and the highlight, scrolling by rows with 12 visible rows, and the calls that leave
// nothing to choose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/selection_grid.h"
#include "forms_fixture.h"
#include "screen/keyboard.h"
#include "screen/window.h"

namespace {

// The width of a record in bytes and also of a cell on the screen: a leading blank and nine
// characters. The 71 inside columns therefore hold seven cells and leave one column over.
constexpr int kItemWidth = 10;
constexpr int kText = 0x1F;
constexpr int kFrame = 0x1E;
constexpr int kHighlight = 0x70;

// count records of 10 bytes: "F0", "F1", … with item 3 filling its whole record.
std::vector<char> makeItems(int count) {
  // The zero fill ends every name shorter than its record. Item 3 leaves no zero at all, so a
  // reader has to stop at the record's width or it would run on into "F4".
  std::vector<char> items(static_cast<std::size_t>(count) * kItemWidth, '\0');
  for (int i = 0; i < count; ++i) {
    const std::string name = i == 3 ? std::string("ABCDEFGHIJ") : "F" + std::to_string(i);
    // copy adds no terminator and writes at most ten characters, so a name cannot spill into the
    // next record.
    name.copy(items.data() + static_cast<std::size_t>(i) * kItemWidth, kItemWidth);
  }
  return items;
}

// The window of the load command, (4, 3)-(76, 16): inside (5, 4)-(75, 15), 12 rows of 7 cells.
// Cell (row, column) starts at screen column 5 + 10 × column on row 4 + row.
int choose(const std::vector<char>& items, int count, int* selected, const char* footer = "") {
  // The result is the key that ended the choice; the chosen index comes back through selected.
  return chooseItem(items.data(), count, kItemWidth, 4, 3, 76, 16, kText, kFrame, kHighlight,
                    " VELG FIL ", footer, selected);
}

class SelectionGridTest : public FormsTest {
 protected:
  void pressAll(const std::vector<int>& keys) {
    for (int key : keys) press({key});
  }
};

TEST_F(SelectionGridTest, HighlightMovesOverFifteenItemsInSevenColumns) {
  const auto items = makeItems(15);
  const int R = kKeyRight, L = kKeyLeft, U = kKeyUp, D = kKeyDown;
  struct Case {
    const char* name;
    std::vector<int> keys;
    int selected;
  };
  // The items fill rows 0–6 and 7–13, with item 14 alone below in column 0. Down adds 7 and Up
  // takes 7 away: in the refused case the highlight goes 0, 7, 8, and since 15 does not exist it
  // stays on 8.
  const Case cases[] = {
      {"Right along the first row", {R, R, R, R, R, R}, 6},
      {"Right from the last column goes to the next row", {R, R, R, R, R, R, R}, 7},
      {"Left from the first column goes to the row above", {R, R, R, R, R, R, R, L}, 6},
      {"Down is refused where no item lies below", {D, R, D}, 8},
      {"Right is refused on the last item", {D, D, R}, 14},
      {"Down from the last row of items", {D, D, D}, 14},
      {"Left on item 0", {L}, 0},
      {"Up on the first row", {R, R, R, U}, 3},
      {"Up from the second row", {D, R, U}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key left over from a failed case would otherwise move the highlight of the next one.
    discardKeys();
    pressAll(c.keys);
    press({kKeyEnter});
    // -5 is neither an index nor the -1 of a refused call, so a selected that was not written
    // shows up.
    int selected = -5;
    EXPECT_EQ(choose(items, 15, &selected), kKeyEnter);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST_F(SelectionGridTest, EscReturnsWithTheHighlightedIndex) {
  const auto items = makeItems(15);
  // Esc still stores the index, here 1, so only the returned key tells a cancelled choice from an
  // accepted one.
  press({kKeyRight, kKeyEsc});
  int selected = -5;
  EXPECT_EQ(choose(items, 15, &selected), kKeyEsc);
  EXPECT_EQ(selected, 1);
}

// The grid as a hotkey saw it while the choice waited.
struct GridSight {
  std::vector<std::string> rows;        // the inside rows 1, 3 and 12, and the bottom frame line
  std::vector<std::string> attributes;  // "t" text, "h" highlight, "?" other, for inside row 1
};
// A hotkey handler takes no arguments and returns nothing, so its findings go through this global.
// Each test that installs lookAtGrid clears it first.
std::vector<GridSight> sights;

// Runs inside chooseItem, when the queued F1 is read, because the window is gone again once the
// call returns. Column 5 and width 71 are the inside of the window that choose opens.
void lookAtGrid() {
  GridSight s;
  for (int y : {4, 6, 15, 16}) s.rows.push_back(FormsTest::text(5, y, 71));
  std::string marks;
  for (int x = 5; x <= 75; ++x) {
    const int a = FormsTest::attr(x, 4);
    marks += a == kText ? 't' : a == kHighlight ? 'h' : '?';
  }
  s.attributes.push_back(marks);
  sights.push_back(s);
}

// Pads to nine characters or cuts there: "F0" becomes a blank, F0 and seven blanks, while
// "ABCDEFGHIJ" loses its J.
std::string cell(const std::string& text) {
  return " " + (text + std::string(9, ' ')).substr(0, 9);
}

TEST_F(SelectionGridTest, CellsHighlightAndFooter) {
  sights.clear();
  kbdSetHotkey(1, lookAtGrid);
  fillPattern();
  // Taken before the window opens, so that the comparison after the call shows that the covered
  // screen was put back.
  const auto before = snapshot();
  const auto items = makeItems(15);
  // The order matters: Right first puts the highlight on item 1, F1 then records the grid, and
  // Enter ends the choice.
  press({kKeyRight, kKeyF1, kKeyEnter});
  int selected = -5;

  EXPECT_EQ(choose(items, 15, &selected, "Velg med piltastene"), kKeyEnter);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(snapshot(), before);

  ASSERT_EQ(sights.size(), 1u);
  const GridSight& s = sights[0];
  EXPECT_EQ(s.rows[0], cell("F0") + cell("F1") + cell("F2") + cell("ABCDEFGHI") + cell("F4") +
                           cell("F5") + cell("F6") + " ");
  EXPECT_EQ(s.rows[1], cell("F14") + std::string(61, ' '));
  EXPECT_EQ(s.rows[2], std::string(71, ' '));
  // The frame's line character keeps the first inside column, and the footer starts in the second.
  EXPECT_EQ(s.rows[3].substr(0, 20), "\xC4Velg med piltastene");
  // The highlight covers the whole ten-column cell, its blanks included: columns 10 to 19 of the
  // 71.
  EXPECT_EQ(s.attributes[0], std::string(10, 't') + std::string(10, 'h') + std::string(51, 't'));
}

TEST_F(SelectionGridTest, GridScrollsByWholeRows) {
  sights.clear();
  kbdSetHotkey(1, lookAtGrid);
  // 100 items make 14 full rows and one of two items, three rows more than the window shows.
  const auto items = makeItems(100);
  std::vector<int> keys(11, kKeyDown);  // to the bottom row: item 77
  keys.push_back(kKeyDown);             // the grid moves on by one row: item 84
  keys.push_back(kKeyF1);
  keys.insert(keys.end(), 11, kKeyUp);  // to the top row: item 7
  keys.push_back(kKeyUp);               // the grid moves back: item 0
  keys.push_back(kKeyF1);
  keys.push_back(kKeyEnter);
  pressAll(keys);
  int selected = -5;

  EXPECT_EQ(choose(items, 100, &selected), kKeyEnter);
  EXPECT_EQ(selected, 0);
  ASSERT_EQ(sights.size(), 2u);
  EXPECT_EQ(sights[0].rows[0].substr(0, 20), cell("F7") + cell("F8"));
  EXPECT_EQ(sights[0].rows[2].substr(0, 20), cell("F84") + cell("F85"));
  // The highlight is on item 84 in the bottom row, so the top row shows plain text only.
  EXPECT_EQ(sights[0].attributes[0], std::string(71, 't'));
  EXPECT_EQ(sights[1].rows[0].substr(0, 20), cell("F0") + cell("F1"));
  EXPECT_EQ(sights[1].attributes[0], std::string(10, 'h') + std::string(61, 't'));
}

TEST_F(SelectionGridTest, LongFooterStaysOnTheFrameLine) {
  sights.clear();
  kbdSetHotkey(1, lookAtGrid);
  const auto items = makeItems(3);
  const std::string footer(100, 'x');
  press({kKeyF1, kKeyEnter});
  int selected = -5;
  EXPECT_EQ(choose(items, 3, &selected, footer.c_str()), kKeyEnter);
  ASSERT_EQ(sights.size(), 1u);
  // Of the 100 characters 70 remain: the 71 inside columns less the one that the line character
  // keeps.
  EXPECT_EQ(sights[0].rows[3], "\xC4" + std::string(70, 'x'));
  EXPECT_EQ(sights[0].rows[0].substr(0, 30), cell("F0") + cell("F1") + cell("F2"));
}

TEST_F(SelectionGridTest, NothingToChooseGivesEsc) {
  const auto items = makeItems(15);
  struct Case {
    const char* name;
    int count;
    int itemWidth;
    int right;
  };
  // The 71 inside columns cannot hold even one cell of 80. The records are the same 15 in each
  // case; only the count and width passed to the call differ.
  const Case cases[] = {
      {"no items", 0, kItemWidth, 76},
      {"items wider than the inside", 15, 80, 76},
      {"no item width", 15, 0, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    fillPattern();
    const auto before = snapshot();
    press({kKeyDown, kKeyRight, kKeyEnter});
    int selected = -5;
    EXPECT_EQ(chooseItem(items.data(), c.count, c.itemWidth, 4, 3, c.right, 16, kText, kFrame,
                         kHighlight, " VELG FIL ", "", &selected),
              kKeyEsc);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(snapshot(), before);
    // The refused call has used up all three waiting keys, so none of them reaches whatever reads
    // the keyboard next.
    EXPECT_EQ(keysLeft(), 0);
  }
}

TEST_F(SelectionGridTest, RefusedWindowLeavesTheWindowBeneathOpen) {
  ASSERT_EQ(winOpen(2, 2, 40, 10, kText, kFrame, " UNDER ", 1), 1);
  const auto before = snapshot();
  const auto items = makeItems(15);
  int selected = -5;
  press({kKeyEnter});
  // With the left edge at 4 and the right edge at 5 there is no column between the frame lines, so
  // the window cannot open.
  EXPECT_EQ(chooseItem(items.data(), 15, kItemWidth, 4, 3, 5, 16, kText, kFrame, kHighlight,
                       " VELG FIL ", "", &selected),
            kKeyEsc);
  EXPECT_EQ(selected, -1);
  // The refused call has no window of its own to close; closing one anyway would take away UNDER
  // and bring the depth to 0.
  EXPECT_EQ(windows.winDepth, 1);
  EXPECT_EQ(snapshot(), before);
  // Here the Enter is still waiting, unlike in the cases above, where the keys are used up.
  EXPECT_EQ(keysLeft(), 1);
}

}  // namespace
