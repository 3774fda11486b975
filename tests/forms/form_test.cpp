// Forms: the walk through the fields with the form keys, labels and other modes, every field type
// through the form, the custom handlers, the redisplay step, fields that cannot be edited, and the
// table's limit and emptying.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms_fixture.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

constexpr int kWindow = 0x1E;  // a coloured background: fields are edited in 07h

// Sets a window without placing fields. Each test adds its own records, and the rows and columns
// given to addField count within this window.
class FormTest : public FormsTest {
 protected:
  // The form's window (11, 5)-(60, 15): a field at (x, y) starts at screen cell (10 + x, 4 + y).
  void SetUp() override {
    FormsTest::SetUp();
    setWindow(11, 5, 60, 15, kWindow);
  }
  void pressAll(const std::vector<int>& keys) {
    for (int key : keys) press({key});
  }
};

// Three text fields A, B and C of five positions, with an optional record between A and B.
struct ThreeFields {
  // The form edits these buffers in place, so a ThreeFields object has to live until runForm
  // returns. Eight bytes leave room for the five positions and the terminator.
  char a[8] = "aa";
  char b[8] = "bb";
  char c[8] = "cc";
  char between[8] = "label";

  // Mode 0 stands for no extra record, so B is record 1 then and record 2 otherwise. Row 3 is kept
  // free either way, which leaves B and C in the same screen rows.
  void add(int betweenMode = 0) {
    addField(2, 2, ModeEdit, a, FieldText, 5);
    if (betweenMode != 0) addField(2, 3, betweenMode, between, FieldText, 5);
    addField(2, 4, ModeEdit, b, FieldText, 5);
    addField(2, 5, ModeEdit, c, FieldText, 5);
  }
};

TEST_F(FormTest, WalkThroughThreeFields) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int result;
    const char *a, *b, *c;
  };
  // The x marks which field is being edited: inserted at position 0 it turns "aa" into "xaa". PgDn
  // then ends the form from whichever field that is. In "aa  z", End goes to position 2, two
  // Rights to position 4, and the z typed there fills the last position and moves on, so the x
  // lands in B. Esc drops the y of the field it is pressed in but not the x that Enter confirmed
  // in A. After F1 the x stands first although Right had moved the cursor, so the field was
  // started afresh.
  const Case cases[] = {
      {"Enter in C ends the form", {13, 13, 13}, 13, "aa", "bb", "cc"},
      {"Down in C ends the form", {13, kKeyDown, kKeyDown}, kKeyDown, "aa", "bb", "cc"},
      {"PgDn in A ends the form", {kKeyPgDn}, kKeyPgDn, "aa", "bb", "cc"},
      {"PgDn in B ends the form", {13, kKeyPgDn}, kKeyPgDn, "aa", "bb", "cc"},
      {"PgUp in C goes back to A", {13, 13, kKeyPgUp, 'x', kKeyPgDn}, kKeyPgDn, "xaa", "bb", "cc"},
      {"Up in A edits A again", {kKeyUp, 'x', kKeyPgDn}, kKeyPgDn, "xaa", "bb", "cc"},
      {"Up in B goes to A", {13, kKeyUp, 'x', kKeyPgDn}, kKeyPgDn, "xaa", "bb", "cc"},
      {"Left in the first position of B goes to A",
       {13, kKeyLeft, 'x', kKeyPgDn},
       kKeyPgDn,
       "xaa",
       "bb",
       "cc"},
      {"Right in the last position of A goes to B",
       {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, 'x', kKeyPgDn},
       kKeyPgDn,
       "aa",
       "xbb",
       "cc"},
      {"a character typed into the last position of A goes to B",
       {kKeyEnd, kKeyRight, kKeyRight, 'z', 'x', kKeyPgDn},
       kKeyPgDn,
       "aa  z",
       "xbb",
       "cc"},
      {"Esc keeps what earlier fields confirmed",
       {'x', 13, 'y', kKeyEsc},
       kKeyEsc,
       "xaa",
       "bb",
       "cc"},
      {"another key edits the field again from its start",
       {kKeyRight, kKeyF1, 'x', kKeyPgDn},
       kKeyPgDn,
       "xaa",
       "bb",
       "cc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    // Takes the cursor back to the window's start and restores the attribute before the next form.
    setWindow(11, 5, 60, 15, kWindow);
    ThreeFields fields;
    fields.add();
    pressAll(c.keys);

    EXPECT_EQ(runForm(0), c.result);
    EXPECT_STREQ(fields.a, c.a);
    EXPECT_STREQ(fields.b, c.b);
    EXPECT_STREQ(fields.c, c.c);
    // A form that ended too early would leave keys behind; one that asked for more would find the
    // script used up.
    EXPECT_EQ(keysLeft(), 0);
    // The run empties the table, so the next case can add its fields as records 0 to 2 again.
    EXPECT_EQ(formState.count, 0);
  }
}

TEST_F(FormTest, UpPassesLabelsButStopsAtOtherModes) {
  struct Case {
    const char* name;
    int betweenMode;
    const char *a, *b;
  };
  // From B, at record 2, Up steps back to record 1. A label sends the step further back to A. A
  // mode-3 record ends it there, and as that record is not edited the form goes forward again and
  // lands in B, where the x shows up.
  const Case cases[] = {
      {"a label between A and B is passed: Up from B lands in A", ModeShow, "xaa", "bb"},
      {"a mode-3 record between stops the step back: B is edited again", 3, "aa", "xbb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    discardKeys();
    setWindow(11, 5, 60, 15, kWindow);
    ThreeFields fields;
    fields.add(c.betweenMode);
    press({13, kKeyUp, 'x', kKeyPgDn});

    EXPECT_EQ(runForm(0), kKeyPgDn);
    EXPECT_STREQ(fields.a, c.a);
    EXPECT_STREQ(fields.b, c.b);
    // Both modes show their text, and no key reaches it.
    EXPECT_STREQ(fields.between, "label");
    EXPECT_EQ(text(12, 7, 5), "label");
  }
}

TEST_F(FormTest, EveryFieldIsShownBeforeTheFirstKeyIsRead) {
  // Twelve marks in A's row, of which the field may cover the first five.
  putText(12, 6, std::string(12, '#'), 0x4F);
  ThreeFields fields;
  fields.add(ModeShow);
  press({kKeyPgDn});
  // PgDn ends the form in A, so B and C were never edited: what the screen shows of them comes
  // from the display before the first edit.
  EXPECT_EQ(runForm(0), kKeyPgDn);
  EXPECT_EQ(text(12, 6, 12), "aa   #######");
  EXPECT_EQ(text(12, 7, 5), "label");
  EXPECT_EQ(text(12, 8, 5), "bb   ");
  EXPECT_EQ(text(12, 9, 5), "cc   ");
  EXPECT_TRUE(allAttr(12, 6, 5, kWindow));
}

TEST_F(FormTest, EveryFieldTypeThroughTheForm) {
  char name[8] = "t";
  std::int16_t integer = 1;
  std::int32_t longInteger = 2;
  float single = 1.5f;
  double real = 2.5;
  int yes = 1;
  int woman = 0;
  // The type constant tells the form how to read the variable, so the two must agree: FieldInt
  // goes with a 16-bit integer, FieldLong with a 32-bit one, FieldYesNo and FieldSex with an int.
  addField(2, 1, ModeEdit, name, FieldText, 5);
  addField(2, 2, ModeEdit, &integer, FieldInt, 4);
  addField(2, 3, ModeEdit, &longInteger, FieldLong, 6);
  addField(2, 4, ModeEdit, &single, FieldFloat, 6);
  addField(2, 5, ModeEdit, &real, FieldDouble, 8);
  addField(2, 6, ModeEdit, &yes, FieldYesNo, 3);
  addField(2, 7, ModeEdit, &woman, FieldSex, 6);
  // Ctrl-Y clears the number before the new digit, which would otherwise be inserted into the old
  // text. The letters n and m end their fields by themselves and need no Enter, and the m in the
  // last field ends the whole form with 13.
  pressAll({'x', 13, kKeyCtrlY, '7', 13, kKeyCtrlY, '8', 13, kKeyCtrlY, '9', 13, kKeyCtrlY, '6', 13,
            'n', 'm'});

  EXPECT_EQ(runForm(0), 13);
  EXPECT_STREQ(name, "xt");
  EXPECT_EQ(integer, 7);
  EXPECT_EQ(longInteger, 8);
  EXPECT_EQ(single, 9.0f);
  EXPECT_EQ(real, 6.0);
  EXPECT_EQ(yes, 0);
  // 1 is the value shown as "Mann", whatever the variable is called.
  EXPECT_EQ(woman, 1);
  const std::vector<std::string> shown = {"xt   ",    "   7", "     8", "  9.00",
                                          "    6.00", "Nei",  "Mann  "};
  for (int row = 0; row < 7; ++row) {
    // Record row stands in window row row + 1, which is screen row 4 + row + 1.
    EXPECT_EQ(text(12, 5 + row, static_cast<int>(shown[row].size())), shown[row]) << "row " << row;
  }
}

// The custom handlers record how the form calls them.
struct CustomCalls {
  std::vector<std::string> log;
  std::int16_t* changed = nullptr;  // set to 42 by the edit handler when given
};
// The handlers are plain functions without a context argument, so they share this object. A test
// clears it before use.
CustomCalls calls;

// The cursor position is logged before the C is written, so the log tells where the form had put
// the cursor for the handler.
void customShow(void* value, int width) {
  calls.log.push_back("show " + std::to_string(*static_cast<double*>(value)) + " " +
                      std::to_string(width) + " at " + std::to_string(conWhereX()) + "," +
                      std::to_string(conWhereY()));
  conPuts("C");
}

// Reads no key and reports Enter, so a custom field takes nothing from the key queue and the form
// walks on.
int customEdit(void* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  calls.log.push_back("edit " + std::to_string(*static_cast<double*>(value)) + " " +
                      std::to_string(width) + " " + std::to_string(attribute) + " " +
                      std::to_string(exitOnEdge) + " " + std::to_string(exitKeyCount) + " at " +
                      std::to_string(conWhereX()) + "," + std::to_string(conWhereY()));
  if (calls.changed != nullptr) *calls.changed = 42;
  return 13;
}

TEST_F(FormTest, CustomFieldsGoThroughTheirHandlers) {
  calls = {};
  double value = 0.5;
  setCustomFieldHandlers(customEdit, customShow);
  addField(20, 2, ModeEdit, &value, FieldCustom, 20);

  EXPECT_EQ(runForm(0), 13);
  // The handler shows the value twice before its one edit. Each time the cursor is on the field's
  // start again, although the C of the call before had moved it. The edit gets width 20, attribute
  // 7 (the field attribute for the window's 1Eh), exitOnEdge 1 and no exit keys.
  EXPECT_EQ(calls.log,
            (std::vector<std::string>{"show 0.500000 20 at 20,2", "show 0.500000 20 at 20,2",
                                      "edit 0.500000 20 7 1 0 at 20,2"}));
  EXPECT_EQ(text(30, 6, 2), "C ");
}

// While the first field is edited its handler changes shownOnly to 42. Record 1 was displayed as 0
// by then, so the 42 can appear on the screen only if the fields are shown again before the edit
// of name.
TEST_F(FormTest, RedisplayShowsTheEditedFieldsAgainBeforeEachEdit) {
  for (int redisplay : {1, 0}) {
    SCOPED_TRACE(redisplay);
    discardKeys();
    setWindow(11, 5, 60, 15, kWindow);
    // Also drops the pointer to the previous pass's shownOnly, which no longer exists.
    calls = {};
    double value = 0;
    std::int16_t shownOnly = 0;
    char name[8] = "";
    calls.changed = &shownOnly;
    setCustomFieldHandlers(customEdit, customShow);
    setFormRedisplay(redisplay);
    addField(2, 1, ModeEdit, &value, FieldCustom, 5);
    // Mode 3 shows the number without editing it: the single Enter queued below goes to the text
    // field.
    addField(2, 2, 3, &shownOnly, FieldInt, 4);
    addField(2, 3, ModeEdit, name, FieldText, 5);
    press({13});

    EXPECT_EQ(runForm(0), 13);
    EXPECT_EQ(text(12, 6, 4), redisplay ? "  42" : "   0");
  }
}

TEST_F(FormTest, FieldsThatCannotBeEditedArePassedOver) {
  double custom = 1;
  std::int16_t tooWide = 5;
  char outside[8] = "out";
  char last[8] = "";
  // Without handlers a custom field can neither be shown nor edited.
  setCustomFieldHandlers(nullptr, nullptr);
  addField(2, 1, ModeEdit, &custom, FieldCustom, 5);
  // The records up to row 5 fail for different reasons: a width too large for a number, a column
  // outside the 50 of the window, no value to edit, and a type the form does not know.
  addField(2, 2, ModeEdit, &tooWide, FieldInt, 30);
  addField(70, 3, ModeEdit, outside, FieldText, 5);
  addField(2, 4, ModeEdit, nullptr, FieldText, 5);
  addField(2, 5, ModeEdit, &custom, 9, 5);
  addField(2, 6, ModeEdit, last, FieldText, 5);
  // The form starts in the last field, the one it can edit. Up finds nothing editable before it
  // and comes back there, so the x ends up in last.
  press({kKeyUp, 'x', 13});

  EXPECT_EQ(runForm(0), 13);
  EXPECT_STREQ(last, "x");
  EXPECT_EQ(tooWide, 5);
  EXPECT_STREQ(outside, "out");
  EXPECT_EQ(keysLeft(), 0);
}

TEST_F(FormTest, FormsWithNothingToEditReturnAtOnce) {
  char label[8] = "label";
  addField(2, 2, ModeShow, label, FieldText, 5);
  // No key is queued, so a form that waited for one would end the run instead of returning 0.
  EXPECT_EQ(runForm(0), 0);
  EXPECT_EQ(text(12, 6, 5), "label");

  // The run emptied the table.
  EXPECT_EQ(formState.count, 0);
  EXPECT_EQ(formState.fields[0].type, -1);
  EXPECT_EQ(runForm(0), 0);

  ThreeFields fields;
  fields.add();
  // The three fields are records 0 to 2, so 3 is the first start index outside them. Negative and
  // very large ones are turned down the same way.
  EXPECT_EQ(runForm(3), 0);
  fields.add();
  EXPECT_EQ(runForm(-1), 0);
  fields.add();
  EXPECT_EQ(runForm(1000), 0);
}

TEST_F(FormTest, TableHoldsNinetyNineFields) {
  char label[8] = "x";
  for (int i = 0; i < kFormFieldLimit; ++i) {
    // Forty records to a row: 0 to 39 in row 1, 40 to 79 in row 2, 80 to 98 in row 3. ASSERT stops
    // at the first refusal instead of reporting every later one as well.
    ASSERT_EQ(addField(1 + i % 40, 1 + i / 40, ModeShow, label, FieldText, 1), 0) << i;
  }
  // addField returns 1 and adds nothing once the table is full, while 0 means the record was
  // taken.
  EXPECT_EQ(addField(1, 11, ModeShow, label, FieldText, 1), 1);
  EXPECT_EQ(formState.count, kFormFieldLimit);
  // The array has an entry behind the last usable record, and the refused call must not have
  // written into it.
  EXPECT_EQ(formState.fields[kFormFieldLimit].type, 0);

  EXPECT_EQ(runForm(0), 0);
  // The last record, i = 98, was added at column 1 + 98 % 40 = 19 and row 1 + 98 / 40 = 3, which
  // is screen cell (29, 7).
  EXPECT_EQ(text(11 + 18, 5 + 2, 1), "x");
  EXPECT_EQ(addField(1, 1, ModeShow, label, FieldText, 1), 0);
}

TEST_F(FormTest, ShowFieldOutsideTheTableShowsNothing) {
  fillPattern();
  setWindow(11, 5, 60, 15, kWindow);
  // Taken before addField, so the comparison also shows that adding a record draws nothing.
  const auto before = snapshot();
  char label[8] = "x";
  addField(2, 2, ModeShow, label, FieldText, 5);
  // One record exists, so index 1 is the first unused one; 99 and 100 lie around the end of the
  // table.
  for (int index : {-1, 1, 99, 100, 5000}) showField(index);
  EXPECT_EQ(snapshot(), before);
  showField(0);
  EXPECT_EQ(text(12, 6, 5), "x    ");
}

}  // namespace
