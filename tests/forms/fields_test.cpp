// Typed fields: the number fields' texts and conversions, values too wide for their fields, the
// yes/no and man/woman fields, the one-key questions and the field attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/fields.h"
#include "forms_fixture.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

constexpr int kCaller = 0x1E;
// Differs from kCaller in both colours, so a field left behind in its editing attribute fails the
// allAttr checks against kCaller.
constexpr int kField = 0x70;

class FieldsTest : public FormsTest {
 protected:
  // The field starts at screen cell (13, 6) of the window (11, 5)-(40, 10).
  void SetUp() override {
    FormsTest::SetUp();
    startField();
  }
  // Console positions count from 1 within the window, so (3, 2) is screen column 11 + 3 - 1 = 13
  // and row 5 + 2 - 1 = 6. Setting the window again also brings back the attribute and the cursor,
  // which lets a loop start its next case from here.
  static void startField() { setWindow(11, 5, 40, 10, kCaller, 3, 2); }
  // press takes an initializer list, which cannot be built from a vector at run time, so the keys
  // are queued one by one.
  void pressAll(const std::vector<int>& keys) {
    for (int key : keys) press({key});
  }
  // An edit has to hand the console back as it found it, with the cursor on the field's first cell
  // and the caller's attribute current.
  void expectBackOnTheField() {
    EXPECT_EQ(cursor(), std::make_pair(13, 6));
    EXPECT_EQ(scrAttr(), kCaller);
  }
};

// The two iterators select the vector's range constructor, which widens each char to an int key
// code. Meant for ASCII text: where char is signed, a byte above 127 would turn negative and be
// queued as an extended key.
std::vector<int> keysOf(const std::string& text) { return {text.begin(), text.end()}; }

// The left operand is taken by value, so the keys are appended to a copy and the result can be
// chained.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(FieldsTest, IntegerFieldReadsTheTextAsAtolDoes) {
  struct Case {
    const char* name;
    int width;
    std::int16_t value;
    std::vector<int> keys;
    int exitOnEdge;
    int key;
    std::int16_t stored;
    const char* shown;
  };
  // Some results need tracing. In " 320" End goes to the last position, X replaces the 0 and ends
  // the edit as Enter, and " 32X" reads as 32. 40000 does not fit 16 bits and becomes 40000 -
  // 65536 = -25536. After Ctrl-Y and 9 the cursor is at position 1, so the first Left reaches
  // position 0 and the second leaves the field, reported as Up. -32768 needs six characters, which
  // four positions cannot hold, so stars appear and Enter on them must not be read back as 0.
  const Case cases[] = {
      {"confirmed unchanged", 4, 320, {13}, 0, 13, 320, " 320"},
      {"the text is right-aligned in the field", 4, 320, {kKeyEnd, 'X'}, 0, 13, 32, "  32"},
      {"trailing garbage is ignored", 6, 320,
       std::vector<int>{kKeyCtrlY} + keysOf("12abc") + std::vector<int>{13}, 0, 13, 12, "    12"},
      {"only blanks give 0", 6, 320, {kKeyCtrlY, 13}, 0, 13, 0, "     0"},
      {"the low 16 bits of a larger value", 6, 0,
       std::vector<int>{kKeyCtrlY} + keysOf("40000") + std::vector<int>{13}, 0, 13, -25536,
       "-25536"},
      {"a minus sign behind blanks",
       6,
       0,
       {kKeyCtrlY, ' ', ' ', '-', '5', 13},
       0,
       13,
       -5,
       "    -5"},
      {"a plus sign behind blanks", 6, 0, {kKeyCtrlY, ' ', ' ', '+', '7', 13}, 0, 13, 7, "     7"},
      {"Esc keeps the value", 6, 320, {kKeyCtrlY, '9', kKeyEsc}, 0, 27, 320, "   320"},
      {"leaving the field still stores it",
       6,
       320,
       {kKeyCtrlY, '9', kKeyLeft, kKeyLeft},
       1,
       kKeyUp,
       9,
       "     9"},
      {"a value too wide for its field shows stars and is kept",
       4,
       -32768,
       {13},
       0,
       13,
       -32768,
       "****"},
      {"the stars can be typed over", 4, -32768, {kKeyCtrlY, '1', '2', 13}, 0, 13, 12, "  12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may end with keys unread, for instance when it fails, and the next case would take
    // them as its own.
    discardKeys();
    startField();
    // Twelve marks cover more than the widest field here, so a cell written behind the field is
    // noticed.
    putText(13, 6, std::string(12, '#'), 0x4F);
    std::int16_t value = c.value;
    pressAll(c.keys);

    EXPECT_EQ(editInt(&value, c.width, kField, c.exitOnEdge, 0), c.key);
    EXPECT_EQ(value, c.stored);
    // One cell more than the width is read: the final # is the mark right behind the field and
    // must have survived.
    EXPECT_EQ(text(13, 6, c.width + 1), std::string(c.shown) + "#");
    EXPECT_TRUE(allAttr(13, 6, c.width, kCaller));
    expectBackOnTheField();
  }
}

TEST_F(FieldsTest, LongFieldKeepsTheLow32Bits) {
  std::int32_t value = 100000;
  press({kKeyEnter});
  EXPECT_EQ(editLong(&value, 8, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(value, 100000);
  EXPECT_EQ(text(13, 6, 8), "  100000");

  // The number is 2^32 + 1, so its low 32 bits are 1. The first edit put the cursor back on the
  // field's start, which is why this wider field begins at the same cell.
  pressAll(std::vector<int>{kKeyCtrlY} + keysOf("4294967297") + std::vector<int>{13});
  EXPECT_EQ(editLong(&value, 12, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(text(13, 6, 12), "           1");
}

// The stored number is the one read back from the displayed text, so 1.23456 turns into exactly
// what "1.23" converts to, and confirming without typing already loses the other decimals. That is
// why the comparisons need no tolerance.
TEST_F(FieldsTest, RealFieldsStoreTheTwoDecimalsShown) {
  float single = 1.23456f;
  double real = 1.23456;
  // One Enter for the float field and one for the double field, which is edited in the same cells
  // afterwards.
  press({kKeyEnter, kKeyEnter});
  EXPECT_EQ(editFloat(&single, 6, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(single, 1.23f);
  EXPECT_EQ(text(13, 6, 6), "  1.23");
  EXPECT_EQ(editDouble(&real, 6, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(real, 1.23);
  EXPECT_EQ(text(13, 6, 6), "  1.23");
}

TEST_F(FieldsTest, RealValuesBeyondTheirTexts) {
  // 1e30 needs 34 characters with two decimals: more than the float field's 19.
  float single = 1e30f;
  // Enter on the stars keeps the number, as with the integer fields: the stars are not text to be
  // converted.
  press({kKeyEnter});
  EXPECT_EQ(editFloat(&single, 19, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(single, 1e30f);
  EXPECT_EQ(text(13, 6, 19), std::string(19, '*'));

  // Beyond the float range the value becomes an infinity.
  pressAll(std::vector<int>{kKeyCtrlY} + keysOf("1e39") + std::vector<int>{13});
  // The field opens with stars again because single is still 1e30, and Ctrl-Y clears them before
  // the digits. 1e39 lies above the largest float, about 3.4e38.
  EXPECT_EQ(editFloat(&single, 19, kField, 0, 0), kKeyEnter);
  EXPECT_TRUE(std::isinf(single));
  EXPECT_EQ(text(13, 6, 19), std::string(16, ' ') + "inf");

  // The double field's 41 characters hold 1e20 with its decimals.
  double real = 1e20;
  press({kKeyEnter});
  // 21 digits, the point and two decimals make 24 characters, so a width of 26 leaves two blanks
  // in front.
  EXPECT_EQ(editDouble(&real, 26, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(real, 1e20);
  EXPECT_EQ(text(13, 6, 26), "  100000000000000000000.00");
}

// A refused width returns 0 before anything happens: the value stays unrounded, the screen stays
// as it was and no key is read. Width 20 is one too many for the float field and 42 for the double
// field, and 0 is refused as well.
TEST_F(FieldsTest, WidthsBeyondTheFieldTextsAreRefused) {
  fillPattern();
  startField();
  const auto before = snapshot();
  std::int16_t integer = 5;
  std::int32_t longInteger = 5;
  float single = 1.23456f;
  double real = 1.23456;
  press({kKeyEnter, kKeyEnter});

  EXPECT_EQ(editInt(&integer, 20, kField, 0, 0), 0);
  EXPECT_EQ(editInt(&integer, 0, kField, 0, 0), 0);
  EXPECT_EQ(editLong(&longInteger, 20, kField, 0, 0), 0);
  EXPECT_EQ(editFloat(&single, 20, kField, 0, 0), 0);
  EXPECT_EQ(editDouble(&real, 42, kField, 0, 0), 0);
  // The show functions return no result here, so the unchanged snapshot is what proves that they
  // refused.
  showFloat(&single, 20);
  showDouble(&real, 42);
  EXPECT_EQ(integer, 5);
  EXPECT_EQ(longInteger, 5);
  EXPECT_EQ(single, 1.23456f);
  EXPECT_EQ(real, 1.23456);
  EXPECT_EQ(snapshot(), before);
  // Both Enters are still queued, so none of the refused edits waited for a key. The accepted edit
  // below takes the first of them.
  EXPECT_EQ(keysLeft(), 2);

  // The widest double field. 28 columns are left from column 13 to 40, so its 41 positions run on
  // into a second row, and the accepted edit rounds the value that the refused one left alone.
  EXPECT_EQ(editDouble(&real, 41, kField, 0, 0), kKeyEnter);
  EXPECT_EQ(real, 1.23);
}

TEST_F(FieldsTest, NumberFieldThatDoesNotFitChangesNothing) {
  fillPattern();
  // Position 28 is screen column 38, which leaves three cells up to column 40, and the cursor is
  // already on the window's last row. Six positions would need a second row that does not exist.
  setWindow(11, 5, 40, 6, kCaller, 28, 2);
  const auto before = snapshot();
  float single = 1.23456f;
  press({kKeyEnter});
  EXPECT_EQ(editFloat(&single, 6, kField, 0, 0), 0);
  EXPECT_EQ(single, 1.23456f);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(keysLeft(), 1);
}

TEST_F(FieldsTest, ShowRealValues) {
  float single = 2.5f;
  double real = 3.14159;
  showFloat(&single, 6);
  EXPECT_EQ(text(13, 6, 6), "  2.50");
  // Window position (3, 3) is screen cell (13, 7), one row below the float.
  conGoto(3, 3);
  showDouble(&real, 8);
  EXPECT_EQ(text(13, 7, 8), "    3.14");
}

TEST_F(FieldsTest, YesNoField) {
  struct Case {
    const char* name;
    int flag;
    std::vector<int> keys;
    int exitOnEdge;
    int key;
    int stored;
    const char* shown;
  };
  // A letter in either case chooses and ends the field at once, reported as Enter (13). The words
  // fill three cells, so "Ja " covers a "Nei" that stood there. With exitOnEdge 0 the Down key is
  // skipped and the following 13 ends the edit; with 1 the same Down is returned and the flag is
  // kept.
  const Case cases[] = {
      {"Enter keeps yes", 1, {13}, 0, 13, 1, "Ja "},
      {"n gives no", 1, {'n'}, 0, 13, 0, "Nei"},
      {"Esc keeps yes", 1, {27}, 0, 27, 1, "Ja "},
      {"other keys are ignored", 0, {'x', ' ', kKeyF1, 'J'}, 0, 13, 1, "Ja "},
      {"a lone field ignores the cursor keys", 0, {kKeyDown, 13}, 0, 13, 0, "Nei"},
      {"a form field leaves on a cursor key", 0, {kKeyDown}, 1, kKeyDown, 0, "Nei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    startField();
    int flag = c.flag;
    pressAll(c.keys);
    EXPECT_EQ(editYesNo(&flag, kField, c.exitOnEdge, 0), c.key);
    EXPECT_EQ(flag, c.stored);
    EXPECT_EQ(text(13, 6, 3), c.shown);
    EXPECT_TRUE(allAttr(13, 6, 3, kCaller));
    expectBackOnTheField();
  }
}

TEST_F(FieldsTest, SexField) {
  struct Case {
    int flag;
    int key;
    int stored;
    const char* shown;
  };
  // The flag is 1 for "Mann" and 0 for "Kvinne". Both words take six cells, so the shorter one
  // wipes the rest of the longer.
  const Case cases[] = {{1, 'k', 0, "Kvinne"}, {0, 'M', 1, "Mann  "}, {0, 13, 0, "Kvinne"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    startField();
    int flag = c.flag;
    press({c.key});
    EXPECT_EQ(editSex(&flag, kField, 0, 0), 13);
    EXPECT_EQ(flag, c.stored);
    EXPECT_EQ(text(13, 6, 6), c.shown);
  }
}

// What a hotkey saw of the field while the choice waited for a key.
std::string seenText;
int seenAttribute = 0;
int seenCursorVisible = 0;
// A hotkey handler gets no arguments and returns nothing, so it leaves what it saw in the
// variables above for the test to check after the edit.
void lookAtField() {
  seenText = FormsTest::text(13, 6, 3);
  seenAttribute = FormsTest::attr(13, 6);
  seenCursorVisible = scrCursorVisible();
}

// The screen during the wait cannot be checked once editYesNo has returned, as the caller's
// attribute is back by then. The F1 handler runs in the middle of the wait and records it.
TEST_F(FieldsTest, ChoiceWaitsWithItsWordInTheFieldAttribute) {
  kbdSetHotkey(1, lookAtField);
  scrCursorOff();
  int flag = 1;
  press({kKeyF1, 13});
  EXPECT_EQ(editYesNo(&flag, kField, 0, 0), 13);
  EXPECT_EQ(seenText, "Ja ");
  EXPECT_EQ(seenAttribute, kField);
  EXPECT_EQ(seenCursorVisible, 1);
  // The cursor was switched on for the wait and has to be off again, as it was before the call.
  EXPECT_EQ(scrCursorVisible(), 0);
}

// Function keys arrive as minus their scan code, here -60 for F2 and -61 for F3. With 2 as the
// second argument F2 ends the choice and is returned, while F3 is passed over and the n after it
// decides. The letter comes back as a capital.
TEST_F(FieldsTest, ChoiceEndsOnItsFunctionKeys) {
  press({-60});
  EXPECT_EQ(chooseYesNo(0, 2, 'J'), -60);
  press({-61, 'n'});
  EXPECT_EQ(chooseYesNo(0, 2, 'J'), 'N');
  EXPECT_EQ(text(13, 6, 3), "Nei");
}

TEST_F(FieldsTest, AskYesNo) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int exitOnEdge;
    int key;
    const char* written;
    int cursorX;
  };
  // An answer writes its word and leaves the cursor behind it, at column 13 + 3 = 16, where
  // editYesNo would go back to the start. Ending without an answer writes nothing, so the marks
  // stay and the cursor remains at 13. Esc (27) ends the question even with exitOnEdge 0.
  const Case cases[] = {
      {"j", {'j'}, 0, 'J', "Ja ", 16},
      {"J", {'J'}, 0, 'J', "Ja ", 16},
      {"n", {'n'}, 0, 'N', "Nei", 16},
      {"Enter and the cursor keys are ignored", {13, kKeyUp, kKeyLeft, 'x', 27}, 0, 27, "###", 13},
      {"Enter ends it under exitOnEdge", {13}, 1, 13, "###", 13},
      {"a cursor key ends it under exitOnEdge", {kKeyDown}, 1, kKeyDown, "###", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    putText(13, 6, "###", 0x4F);
    startField();
    pressAll(c.keys);
    EXPECT_EQ(askYesNo(c.exitOnEdge, 0), c.key);
    EXPECT_EQ(text(13, 6, 3), c.written);
    EXPECT_EQ(cursor().first, c.cursorX);
  }
}

TEST_F(FieldsTest, QuestionsLeaveTheCursorVisibility) {
  scrCursorOff();
  press({'j'});
  askYesNo(0, 0);
  EXPECT_EQ(scrCursorVisible(), 0);

  scrCursorOn();
  // This question is asked right behind the first answer, which does not matter as its text is not
  // checked.
  press({'n'});
  askYesNo(0, 0);
  EXPECT_EQ(scrCursorVisible(), 1);

  startField();
  press({'m'});
  EXPECT_EQ(askSex(0, 0), 'M');
  EXPECT_EQ(text(13, 6, 6), "Mann  ");
  // Unlike after askYesNo, the cursor is expected to be off here although it was on before the
  // question.
  EXPECT_EQ(scrCursorVisible(), 0);
}

TEST_F(FieldsTest, FieldAttributeFollowsTheBackground) {
  struct Case {
    int current;
    int field;
  };
  // The background, bits 4 to 6, decides: 1 in 1Fh and 7 in 70h give 07h, while 0 gives 70h. 8Fh
  // belongs to the black ones because its bit 7 is not counted: 8Fh & 70h = 0.
  const Case cases[] = {{0x1F, 0x07}, {0x70, 0x07}, {0x0F, 0x70}, {0x8F, 0x70}, {0x07, 0x70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    conSetAttr(c.current);
    EXPECT_EQ(fieldAttribute(), c.field);
  }
}

TEST_F(FieldsTest, ReverseAttributeChangesNothing) {
  conSetAttr(0x1E);
  // The two halves of 1Eh change places. The function returns the value without making it current,
  // which the next checks confirm.
  EXPECT_EQ(reverseAttribute(), 0xE1);
  EXPECT_EQ(scrAttr(), 0x1E);
  EXPECT_EQ(scrHighlighted(), 0);
}

}  // namespace
