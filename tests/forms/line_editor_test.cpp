// The line editor: the keys, the field's layout over several rows, the insert mode and its
// indicator, the field that does not fit, hotkeys during the key reads, and entry texts that are
// longer than the field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms/line_editor.h"
#include "forms_fixture.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

constexpr int kCaller = 0x1E;  // the window's attribute
constexpr int kField = 0x70;   // the field's attribute while it is edited

class LineEditorTest : public FormsTest {
 protected:
  // A window (11, 5)-(40, 10) with the cursor on (3, 2): the field starts at screen cell (13, 6).
  void SetUp() override {
    FormsTest::SetUp();
    setWindow(11, 5, 40, 10, kCaller, 3, 2);
  }
  // By default the field stands alone: keys that would leave it are ignored, and no function key
  // ends the edit.
  static int edit(char* text, int maxLength, int exitOnEdge = 0, int exitKeyCount = 0) {
    return editText(text, maxLength, kField, exitOnEdge, exitKeyCount);
  }
  void pressAll(const std::vector<int>& keys) {
    for (int key : keys) press({key});
  }
};

TEST_F(LineEditorTest, EnterLeavesTheTextShownPaddedInTheCallersAttribute) {
  // Nine marks for a field of eight: the ninth, in column 21, must keep its character and its
  // attribute.
  putText(13, 6, "#########", 0x4F);
  char buffer[16] = "ABC";
  press({kKeyEnter});

  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(text(13, 6, 9), "ABC     #");
  EXPECT_TRUE(allAttr(13, 6, 8, kCaller));
  EXPECT_EQ(attr(21, 6), 0x4F);

  TextInfo info{};
  // The editor may change window and attribute while it works, so the test asks the console itself
  // whether the caller's settings are back.
  conGetInfo(&info);
  EXPECT_EQ((std::vector<int>{info.winLeft, info.winTop, info.winRight, info.winBottom}),
            (std::vector<int>{11, 5, 40, 10}));
  EXPECT_EQ(info.attribute, kCaller);
  EXPECT_EQ(cursor(), std::make_pair(13, 6));
  EXPECT_EQ(scrCursorVisible(), 1);
}

TEST_F(LineEditorTest, EscGivesBackTheEntryTextWithoutItsTrailingBlanks) {
  char buffer[16] = "ABC  ";
  // Typing, deleting and clearing all change the text before Esc, so the old text can only come
  // from a copy made on entry.
  press({'X', 'Y', kKeyDel, kKeyCtrlY, 'Z', kKeyEsc});

  EXPECT_EQ(edit(buffer, 8), kKeyEsc);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(text(13, 6, 8), "ABC     ");
  EXPECT_TRUE(allAttr(13, 6, 8, kCaller));
}

TEST_F(LineEditorTest, KeysEditTheText) {
  struct Case {
    const char* name;
    const char* entry;
    int maxLength;
    // The insert mode outlasts an edit, so a case names the one it needs instead of inheriting it.
    int insert;
    std::vector<int> keys;
    int key;
    const char* text;
    // Keys the edit must not have read, such as the d behind a field that c has already filled and
    // ended.
    int keysLeft;
  };
  // Inserting 1 before "   5" in four positions pushes the 5 out, and the blanks left behind the 1
  // are trimmed from the result. With End, Right, Backspace on "ABC" the cursor goes 3, 4, 3
  // without deleting, so the X makes "ABCX". In the lone field of four positions three Rights
  // reach position 3 and the fourth is ignored; the Z there fills the last position and ends the
  // edit, giving "AB Z" with the blank at position 2 kept.
  const Case cases[] = {
      {"typing into the last position ends as Enter", "", 3, 1, {'a', 'b', 'c', 'd'}, 13, "abc", 1},
      {"inserting pushes the last character off", "   5", 4, 1, {'1', 13}, 13, "1", 0},
      {"overwriting keeps the rest", "   5", 4, 0, {'1', 13}, 13, "1  5", 0},
      {"inserting in the middle", "AC", 5, 1, {kKeyRight, 'B', 13}, 13, "ABC", 0},
      {"Home goes back to the start", "BC", 5, 1, {kKeyEnd, kKeyHome, 'A', 13}, 13, "ABC", 0},
      {"Del in the text closes the gap", "ABC", 8, 1, {kKeyDel, 13}, 13, "BC", 0},
      {"Del right behind the text does nothing", "ABC", 8, 1, {kKeyEnd, kKeyDel, 13}, 13, "ABC", 0},
      {"Del further behind does nothing",
       "ABC",
       8,
       1,
       {kKeyEnd, kKeyRight, kKeyDel, 13},
       13,
       "ABC",
       0},
      {"Backspace right behind the text deletes its last character",
       "ABC",
       8,
       1,
       {kKeyEnd, kKeyBackspace, 13},
       13,
       "AB",
       0},
      {"Backspace further behind only moves left",
       "ABC",
       8,
       1,
       {kKeyEnd, kKeyRight, kKeyBackspace, 'X', 13},
       13,
       "ABCX",
       0},
      {"Backspace in the text", "ABC", 8, 1, {kKeyRight, kKeyBackspace, 13}, 13, "BC", 0},
      {"Backspace at position 0 does nothing", "ABC", 8, 1, {kKeyBackspace, 13}, 13, "ABC", 0},
      {"Ctrl-Y blanks the field and goes to position 0",
       "HELLO",
       8,
       1,
       {kKeyRight, kKeyRight, kKeyCtrlY, 'X', 13},
       13,
       "X",
       0},
      {"End on a full field goes to its last position",
       "ABCD",
       4,
       1,
       {kKeyEnd, 'X'},
       13,
       "ABCX",
       0},
      {"characters typed behind the text keep the blanks between",
       "AB",
       8,
       1,
       {kKeyEnd, kKeyRight, kKeyRight, 'Z', 13},
       13,
       "AB  Z",
       0},
      {"a lone field ignores keys that would leave it",
       "AB",
       4,
       1,
       {kKeyLeft, kKeyUp, kKeyDown, kKeyPgDn, kKeyF1, kKeyRight, kKeyRight, kKeyRight, kKeyRight,
        'Z'},
       13,
       "AB Z",
       0},
      {"Tab is typed like any other character", "", 4, 1, {9, 13}, 13, "\t", 0},
      {"a keystroke without character and scan code types nothing",
       "AB",
       4,
       1,
       {0, 13},
       13,
       "AB",
       0},
      {"a letter of code page 865", "", 4, 1, {0x9B, 13}, 13, "\x9B", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setWindow(11, 5, 40, 10, kCaller, 3, 2);
    discardKeys();
    setInsertMode(c.insert);
    char buffer[32] = {};
    std::strcpy(buffer, c.entry);
    pressAll(c.keys);

    EXPECT_EQ(edit(buffer, c.maxLength), c.key);
    EXPECT_STREQ(buffer, c.text);
    // The buffer comes back without trailing blanks but the screen shows the full width, so the
    // expected text is padded and then cut to maxLength.
    EXPECT_EQ(text(13, 6, c.maxLength),
              (std::string(c.text) + std::string(32, ' ')).substr(0, c.maxLength));
    EXPECT_EQ(keysLeft(), c.keysLeft);
  }
}

TEST_F(LineEditorTest, KeysThatEndTheEditInAForm) {
  struct Case {
    const char* name;
    int exitOnEdge;
    int exitKeyCount;
    std::vector<int> keys;
    int key;
  };
  // Leaving sideways is reported as a vertical key, so a form needs to know Up and Down only: Left
  // at position 0 gives Up, and the fourth Right in four positions gives Down. Home is handled
  // inside the field and PgUp is not, so PgUp ends the edit. An exit key count of 2 covers -60 but
  // not -61, and works without exitOnEdge.
  const Case cases[] = {
      {"Left at position 0 gives Up", 1, 0, {kKeyLeft}, kKeyUp},
      {"Right on the last position gives Down",
       1,
       0,
       {kKeyRight, kKeyRight, kKeyRight, kKeyRight},
       kKeyDown},
      {"Up on the first row", 1, 0, {kKeyRight, kKeyUp}, kKeyUp},
      {"Down on the last row", 1, 0, {kKeyDown}, kKeyDown},
      {"an extended key the editor does not handle", 1, 0, {kKeyHome, kKeyPgUp}, kKeyPgUp},
      {"a function key", 1, 0, {kKeyF1}, kKeyF1},
      {"an exit function key in a lone field", 0, 2, {-60}, -60},
      {"a function key beyond the exit keys is ignored", 0, 2, {-61, kKeyEnter}, kKeyEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setWindow(11, 5, 40, 10, kCaller, 3, 2);
    discardKeys();
    char buffer[16] = "ABCD";
    pressAll(c.keys);
    EXPECT_EQ(edit(buffer, 4, c.exitOnEdge, c.exitKeyCount), c.key);
    // None of these keys types anything, so the text must come back as it was.
    EXPECT_STREQ(buffer, "ABCD");
    EXPECT_EQ(keysLeft(), 0);
  }
}

// A field of 25 positions in a window 10 columns wide: rows of 10, 10 and 5 cells at the start
// column; Up and Down move by a whole row and are refused where they would leave the field.
TEST_F(LineEditorTest, LongFieldWrapsOverThreeRows) {
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  struct Case {
    const char* name;
    int exitOnEdge;
    std::vector<int> keys;
    int key;
    int changed;  // the position the * was typed at, or -1
  };
  // Rows are ten positions, so Down adds 10 and Up subtracts 10. From 17, reached by Down and
  // seven Rights, Down would give 27, beyond the last position 24; from 5, Up would give -5. A
  // refused move leaves the cursor in place, so the star lands on 17 or 5. With exitOnEdge the
  // same move ends the edit instead.
  const Case cases[] = {
      {"Down from 17 is refused",
       0,
       {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight,
        kKeyDown, '*', 13},
       13,
       17},
      {"Down twice reaches the third row", 0, {kKeyDown, kKeyDown, '*', 13}, 13, 20},
      {"Up from 5 is refused",
       0,
       {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyUp, '*', 13},
       13,
       5},
      {"Up from 15 goes to 5",
       0,
       {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyUp, '*', 13},
       13,
       5},
      {"Down from 17 leaves a form field",
       1,
       {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight,
        kKeyDown},
       kKeyDown,
       -1},
      {"Up from 5 leaves a form field",
       1,
       {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyUp},
       kKeyUp,
       -1},
  };
  // Overwriting changes just the position the star is typed at; inserting would shift all letters
  // behind it.
  setInsertMode(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    // Columns 26 to 30 of the third row lie behind the field's last five cells and must keep these
    // marks.
    putText(26, 7, "#####", 0x4F);
    setWindow(21, 5, 30, 12, kCaller);
    char buffer[32] = {};
    std::strcpy(buffer, letters);
    pressAll(c.keys);

    EXPECT_EQ(edit(buffer, 25, c.exitOnEdge), c.key);
    std::string expected = letters;
    if (c.changed >= 0) expected[c.changed] = '*';
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(text(21, 5, 10), expected.substr(0, 10));
    EXPECT_EQ(text(21, 6, 10), expected.substr(10, 10));
    EXPECT_EQ(text(21, 7, 10), expected.substr(20, 5) + "#####");
  }
}

TEST_F(LineEditorTest, FieldThatDoesNotFitIsNotEdited) {
  // Seven columns are left to the window's right edge, so eight positions need two rows.
  fillPattern();
  setWindow(11, 5, 40, 6, kCaller, 24, 2);
  const auto before = snapshot();
  char buffer[16] = "ABC";
  press({'X', kKeyEnter});

  EXPECT_EQ(edit(buffer, 8), 0);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(snapshot(), before);
  // Both keys are still queued, and the edit below, which does fit, reads them: X is inserted and
  // Enter confirms.
  EXPECT_EQ(keysLeft(), 2);
  EXPECT_EQ(conWhereX(), 24);
  EXPECT_EQ(conWhereY(), 2);
  EXPECT_EQ(scrAttr(), kCaller);

  // One row higher the field has its second row and wraps onto it at the start column.
  setWindow(11, 5, 40, 6, kCaller, 24, 1);
  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  EXPECT_STREQ(buffer, "XABC");
  EXPECT_EQ(text(34, 5, 7), "XABC   ");
  EXPECT_EQ(text(34, 6, 1), " ");
  // The eighth position is the cell at (34, 6). The one right of it must still hold the pattern;
  // its character is in the snapshot at byte (5 * 80 + 34) * 2, counting rows and columns from 0.
  EXPECT_EQ(text(35, 6, 1), std::string(1, static_cast<char>(before[(5 * 80 + 34) * 2])));
}

// The field fills the window's last row up to its corner. Console output into that corner would
// normally scroll the window, so the digits in the row above show whether the field was drawn
// without scrolling.
TEST_F(LineEditorTest, FieldInTheWindowsBottomRightCellDoesNotScrollTheWindow) {
  putText(41, 20, "0123456789", 0x4F);
  setWindow(41, 20, 50, 21, kCaller, 1, 2);
  char buffer[16] = "ABCDEFGHIJ";
  setInsertMode(0);
  // On the cleared field End goes to position 0, as there is no text, so the Z comes first.
  press({kKeyCtrlY, kKeyEnd, 'Z', kKeyEnter});

  EXPECT_EQ(edit(buffer, 10), kKeyEnter);
  EXPECT_STREQ(buffer, "Z");
  EXPECT_EQ(text(41, 20, 10), "0123456789");
  EXPECT_EQ(text(41, 21, 10), "Z         ");
}

TEST_F(LineEditorTest, ControlCharactersAreStoredAndShownInTheirCells) {
  putText(13, 7, "#####", 0x4F);
  char buffer[16] = "";
  // 10 and 7 are line feed and bell. Written as console output they would move the cursor or sound
  // instead of filling a cell, so the row below is marked to catch a stray line feed.
  press({10, 7, 'A', kKeyEnter});

  EXPECT_EQ(edit(buffer, 5), kKeyEnter);
  EXPECT_STREQ(buffer, "\n\aA");
  EXPECT_EQ(text(13, 6, 5), "\n\aA  ");
  EXPECT_EQ(text(13, 7, 5), "#####");
}

TEST_F(LineEditorTest, InsertModeChosenInOneFieldHoldsInTheNext) {
  char first[8] = "AB";
  char second[8] = "CD";
  // Keys for both edits. Ins switches the start-up insert mode to overwriting and Enter ends the
  // first field; in the second the X then replaces the C instead of pushing it along.
  press({kKeyIns, kKeyEnter, 'X', kKeyEnter});
  EXPECT_EQ(edit(first, 4), kKeyEnter);
  EXPECT_EQ(getInsertMode(), 0);
  setWindow(11, 5, 40, 10, kCaller, 3, 3);
  EXPECT_EQ(edit(second, 4), kKeyEnter);
  EXPECT_STREQ(second, "XD");
}

// What a hotkey handler saw while the editor waited for a key.
struct HotkeySight {
  int runs = 0;
  // -1 means that no handler has run, as distinct from a cursor that was seen switched off.
  int cursorVisible = -1;
  std::string indicator;
};
HotkeySight sight;

// A help box as the program's hotkeys open it: a window over the field, closed again.
void helpBoxHandler() {
  ++sight.runs;
  // Read before the box opens, as the window code may change both the cursor and the screen.
  sight.cursorVisible = scrCursorVisible();
  sight.indicator = FormsTest::text(10, 1, 7);
  // Covers the field's cells at (13, 6), so the test notices if the field or the cursor does not
  // come back after the box is closed.
  winOpen(5, 4, 30, 9, 0x4F, 0x4E, " HJELP ", 2);
  conPuts("Hjelp");
  winClose();
}

// A handler that leaves the console somewhere else.
void carelessHandler() {
  ++sight.runs;
  // Unlike the help box this one puts nothing back: window, attribute and cursor are all wrong
  // when the editor goes on.
  conWindow(1, 1, 80, 25);
  conSetAttr(0x4F);
  conGoto(70, 20);
}

TEST_F(LineEditorTest, HotkeyInALoneFieldRunsAndTheKeyIsIgnored) {
  sight = {};
  kbdSetHotkey(1, helpBoxHandler);
  char buffer[16] = "ABC";
  // F1 runs the handler once and is then ignored as a key, because the field stands alone. The Z
  // is therefore inserted at position 0, where the cursor still is.
  press({kKeyF1, 'Z', kKeyEnter});

  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  EXPECT_EQ(sight.runs, 1);
  EXPECT_EQ(sight.cursorVisible, 1);
  EXPECT_STREQ(buffer, "ZABC");
  EXPECT_EQ(text(13, 6, 8), "ZABC    ");
  EXPECT_EQ(cursor(), std::make_pair(13, 6));
}

TEST_F(LineEditorTest, HotkeyThatMovesTheConsoleCannotMoveTheField) {
  sight = {};
  // Marks the cell where the handler leaves the cursor. An editor that went on from the console's
  // cursor would write its next character here.
  putText(70, 20, "#", 0x07);
  kbdSetHotkey(1, carelessHandler);
  char buffer[16] = "ABC";
  // The handler runs at two different positions: Z goes in at 0, Right moves from 1 to 2, and Y
  // goes in at 2, which makes "ZAYBC".
  press({kKeyF1, 'Z', kKeyF1, kKeyRight, 'Y', kKeyEnter});

  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  EXPECT_EQ(sight.runs, 2);
  EXPECT_STREQ(buffer, "ZAYBC");
  EXPECT_EQ(text(13, 6, 8), "ZAYBC   ");
  EXPECT_TRUE(allAttr(13, 6, 8, kCaller));
  EXPECT_EQ(text(70, 20, 1), "#");
}

TEST_F(LineEditorTest, CursorShowsOnlyWhileWaitingAndEndsAsItWas) {
  sight = {};
  kbdSetHotkey(1, helpBoxHandler);
  scrCursorOff();
  char buffer[16] = "";
  press({kKeyF1, kKeyEnter});
  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  // The handler runs during the key read and sees the cursor on, although the caller had switched
  // it off.
  EXPECT_EQ(sight.cursorVisible, 1);
  EXPECT_EQ(scrCursorVisible(), 0);
}

// A text longer than its field, such as a number formatted wider than the field, is edited in the
// field's positions only; unless those are changed the text comes back whole.
TEST_F(LineEditorTest, EntryTextLongerThanTheField) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int key;
    const char* text;
  };
  // The four positions show "ABCD". Inserting Z pushes the D out, and the hidden "EFGH" goes with
  // the change, which leaves "ZABC". In the second case Right and Left return to position 0 and
  // the next Left leaves the field.
  const Case cases[] = {
      {"confirmed unchanged it stays whole", {kKeyEnter}, kKeyEnter, "ABCDEFGH"},
      {"leaving the field unchanged keeps it whole too",
       {kKeyRight, kKeyLeft, kKeyLeft, kKeyLeft},
       kKeyUp,
       "ABCDEFGH"},
      {"Esc gives it back whole", {'Z', kKeyEsc}, kKeyEsc, "ABCDEFGH"},
      {"once the field is changed the text is what it shows", {'Z', kKeyEnter}, kKeyEnter, "ZABC"},
      {"cleared, it is empty", {kKeyCtrlY, kKeyEnter}, kKeyEnter, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case that leaves with Left has one key more than it needs, which must not reach the next
    // case.
    discardKeys();
    setWindow(11, 5, 40, 10, kCaller, 3, 2);
    // Column 17 is the first cell behind the four positions, where the fifth letter would appear
    // if the whole text were shown.
    putText(17, 6, "#", 0x4F);
    char buffer[16] = "ABCDEFGH";
    pressAll(c.keys);
    EXPECT_EQ(edit(buffer, 4, 1), c.key);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(text(17, 6, 1), "#");
  }
}

TEST_F(LineEditorTest, EntryTextBeyondTheSavedLimitIsCutToIt) {
  // 399 letters and the terminator, more than the editor keeps for Esc. The B changes the field,
  // so the text that comes back is the saved copy, cut to the limit.
  std::vector<char> buffer(400, 'A');
  buffer.back() = '\0';
  press({'B', kKeyEsc});
  EXPECT_EQ(edit(buffer.data(), 5), kKeyEsc);
  EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(kEditEntryTextLimit));
}

TEST_F(LineEditorTest, ModeIndicatorShowsTheModeWithoutDisturbingTheField) {
  sight = {};
  kbdSetHotkey(1, helpBoxHandler);
  putText(10, 1, "#######", 0x07);
  placeModeIndicator(10, 1);
  setModeIndicatorAttribute(0x4E);
  char buffer[16] = "AB";
  // The order matters: F1 lets the handler read the indicator while inserting is still on, then
  // Ins switches the mode and the word. The X that follows overwrites the A, so mode and indicator
  // are seen to agree.
  press({kKeyF1, kKeyIns, 'X', kKeyEnter});

  EXPECT_EQ(edit(buffer, 8), kKeyEnter);
  EXPECT_EQ(sight.indicator, "Innsett");
  EXPECT_EQ(text(10, 1, 7), "Erstatt");
  EXPECT_TRUE(allAttr(10, 1, 7, 0x4E));
  EXPECT_STREQ(buffer, "XB");
  // The indicator was drawn in row 1 during the edit, yet the cursor is back on the field.
  EXPECT_EQ(cursor(), std::make_pair(13, 6));
}

TEST_F(LineEditorTest, ModeIndicatorSettings) {
  struct Case {
    const char* name;
    // An attribute of -1 takes the console's current one, and column 0 with row 0 means that the
    // indicator has no place.
    int enabled, column, row, attribute;
    int checkX, checkY;
    const char* expected;  // the 7 cells from (checkX, checkY) after showModeIndicator
    // -1 leaves the attributes unchecked, as in the cut case, where the seven cells are part marks
    // and part indicator.
    int expectedAttribute;
  };
  // From column 77 four cells are left up to 80, so "Inns" is written and the rest dropped. Text
  // memory runs on from row to row, so an uncut word in row 24 would put "ett" at the start of row
  // 25; the fifth case looks there. Row 26 lies outside the screen and must leave row 25 alone.
  const Case cases[] = {
      {"not placed", 1, 0, 0, -1, 1, 1, "#######", 0x07},
      {"disabled", 0, 10, 1, -1, 10, 1, "#######", 0x07},
      {"the current attribute", 1, 10, 1, -1, 10, 1, "Innsett", kCaller},
      {"cut at the screen's right edge", 1, 77, 25, 0x4E, 74, 25, "###Inns", -1},
      {"the next row stays as it was", 1, 77, 24, 0x4E, 1, 25, "#######", 0x07},
      {"below the screen", 1, 10, 26, 0x4E, 10, 25, "#######", 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int row = 1; row <= 25; ++row) putText(1, row, std::string(80, '#'), 0x07);
    // The settings outlast a case. The three below are set anew, but the expected "Innsett" also
    // depends on inserting being on.
    lineEditorReset();
    enableModeIndicator(c.enabled);
    placeModeIndicator(c.column, c.row);
    setModeIndicatorAttribute(c.attribute);
    setWindow(11, 5, 40, 10, kCaller, 3, 2);

    showModeIndicator();
    EXPECT_EQ(text(c.checkX, c.checkY, 7), c.expected);
    if (c.expectedAttribute >= 0) {
      EXPECT_TRUE(allAttr(c.checkX, c.checkY, 7, c.expectedAttribute));
    }
    // Drawing the indicator outside an edit must not move the caller's cursor or change the
    // current attribute either.
    EXPECT_EQ(cursor(), std::make_pair(13, 6));
    EXPECT_EQ(scrAttr(), kCaller);
  }
}

}  // namespace
