#include "shell/commands/new_values.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "files/save_load_fixture.h"

namespace {

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(RealFieldText, SixteenDigitsWhereTheyFitFewerWhereTheyDoNotStarsWhenNoneFits) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {-2.11, 20, "               -2.11"},
      {0.1 + 0.2, 20, "                 0.3"},
      {-0.028013392857142858, 20, "-0.02801339285714286"},
      {1e300, 20, "              1e+300"},
      {-1.2345678901234567e-100, 20, "-1.234567890123e-100"},
      {-std::numeric_limits<double>::max(), 20, "-1.797693134862e+308"},
      {std::numeric_limits<double>::denorm_min(), 20, "4.9406564584125e-324"},
      {123456789012345678.0, 20, "1.23456789012346e+17"},
      {-2.11, 5, "-2.11"},
      {-2.11, 4, "-2.1"},
      {-1e-100, 7, "-1e-100"},
      {-1e-100, 6, "******"},
  };
  for (const auto& c : cases) {
    char text[42];
    formatRealField(c.value, c.width, text);
    EXPECT_STREQ(text, c.text) << c.value << " in " << c.width;
  }
}

using RealFieldTest = ProgramTest;

// One real field at column 20 of a window like the dialog's, edited in attribute 7 inside a window
// of attribute 3Fh: the key, the value (to the bit) and what the field shows afterwards.
TEST_F(RealFieldTest, AFieldLeftAsShownKeepsTheExactValueAndAChangedOneReadsAsAtof) {
  const double pointThree = 0.1 + 0.2;
  const struct {
    const char* what;
    double value;
    std::string keys;  // typed after the optional Ctrl-Y
    bool clearFirst;
    int lastKey;
    int result;
    double stored;
    const char* shown;
  } cases[] = {
      {"Enter, text as shown", pointThree, "", false, kKeyEnter, kKeyEnter, pointThree,
       "                 0.3"},
      {"Down, zoomed value", -0.028013392857142858, "", false, kKeyDown, kKeyDown,
       -0.028013392857142858, "-0.02801339285714286"},
      {"Enter, value wider than the field", -1.2345678901234567e-100, "", false, kKeyEnter,
       kKeyEnter, -1.2345678901234567e-100, "-1.234567890123e-100"},
      {"the shown digits typed anew", pointThree, "0.3", true, kKeyEnter, kKeyEnter, 0.3,
       "                 0.3"},
      {"a new number", -2.11, "2.5e-3", true, kKeyEnter, kKeyEnter, 0.0025, "              0.0025"},
      {"text that reads as no number", -2.11, "abc", true, kKeyEnter, kKeyEnter, 0.0,
       "                   0"},
      {"Esc after a change", -2.11, "1e5", true, kKeyEsc, kKeyEsc, -2.11, "               -2.11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    winOpen(30, 4, 71, 16, 0x3F, 0x3E, " NYE VERDIER ", 2);
    conGoto(20, 5);
    if (c.clearFirst) press({kKeyCtrlY});
    type(c.keys);
    press({c.lastKey});
    double value = c.value;
    EXPECT_EQ(editRealField(&value, 20, 7, 1, 0), c.result);
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_EQ(bitsOf(value), bitsOf(c.stored)) << value;
    EXPECT_EQ(now().text(50, 9, 20), c.shown);
    for (int x = 50; x < 70; ++x) ASSERT_EQ(now().attr(x, 9), 0x3F) << x;
    EXPECT_EQ(conWhereX(), 20);
    EXPECT_EQ(conWhereY(), 5);
    winClose();
  }
}

TEST_F(RealFieldTest, AFieldBeyondTheTextIsNeitherShownNorEdited) {
  conGoto(1, 1);
  const TextScreen before = now();
  double value = 1.5;
  press({kKeyEnter});
  EXPECT_EQ(editRealField(&value, 42, 7, 1, 0), 0);
  showRealField(&value, 0);
  EXPECT_EQ(now().cells, before.cells);
  EXPECT_EQ(keysLeft(), 1);
}

class NewValuesDialogTest : public ProgramTest {
 protected:
  // A picture with values the dialog's texts cannot give back: a NaN edge (as a file may hold
  // one), an edge wider than its field, one that 16 digits do not pin down, and an iteration limit
  // wider than its field. Five rows computed, a file name, saved.
  void SetUp() override {
    ProgramTest::SetUp();
    fillRows(0x5A);
    picture.xMin = std::numeric_limits<double>::quiet_NaN();
    picture.xMax = -1.2345678901234567e-100;
    picture.yMin = -0.028013392857142858;
    picture.yMax = 0.042299107142857145;
    picture.maxIter = 10000;
    picture.linesDone = 5;
    picture.timeUsed = 77;
    std::strcpy(picture.fileName, "KEEP");
  }

  void expectPictureKept() {
    EXPECT_TRUE(std::isnan(picture.xMin));
    EXPECT_EQ(bitsOf(picture.xMax), bitsOf(-1.2345678901234567e-100));
    EXPECT_EQ(bitsOf(picture.yMin), bitsOf(-0.028013392857142858));
    EXPECT_EQ(bitsOf(picture.yMax), bitsOf(0.042299107142857145));
    EXPECT_EQ(picture.maxIter, 10000);
    EXPECT_EQ(picture.linesDone, 5);
    EXPECT_EQ(picture.timeUsed, 77u);
    EXPECT_STREQ(picture.fileName, "KEEP");
    EXPECT_EQ(picture.rows[0]->bytes[0], 0x5A);
  }
};

TEST_F(NewValuesDialogTest, FieldsLeftAsShownChangeNothingHoweverTheFormEnds) {
  const struct {
    const char* what;
    std::vector<int> keys;
  } cases[] = {
      {"Enter through all five", {kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter}},
      {"Down through all five", {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown}},
      {"PgDn in the first", {kKeyPgDn}},
      {"a change, then Esc", {kKeyCtrlY, '5', kKeyEnter, kKeyCtrlY, '1', kKeyEsc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screens.clear();
    for (int key : c.keys) press({key});
    newValuesDialog();
    EXPECT_EQ(keysLeft(), 0);
    expectPictureKept();
    // The limit too wide for its four cells shows as stars.
    EXPECT_EQ(screens.front().text(50, 6, 4), "****");
    EXPECT_EQ(windows.winDepth, 0);
  }
}

// A new limit alone: the question first (the picture is unsaved), then the reset, which clears
// every row, the count, the time and the file name, and the dialog's values.
TEST_F(NewValuesDialogTest, ANewLimitResetsThePictureAndKeepsTheOtherValuesExactly) {
  picture.unsaved = 1;
  press({'n', kKeyCtrlY, '5', '0', '0', kKeyEnter, kKeyPgDn});
  newValuesDialog();
  EXPECT_EQ(keysLeft(), 0);
  EXPECT_EQ(picture.maxIter, 500);
  EXPECT_TRUE(std::isnan(picture.xMin));
  EXPECT_EQ(bitsOf(picture.xMax), bitsOf(-1.2345678901234567e-100));
  EXPECT_EQ(bitsOf(picture.yMin), bitsOf(-0.028013392857142858));
  EXPECT_EQ(bitsOf(picture.yMax), bitsOf(0.042299107142857145));
  EXPECT_EQ(picture.linesDone, 0);
  EXPECT_EQ(picture.timeUsed, 0u);
  EXPECT_EQ(picture.unsaved, 0);
  EXPECT_STREQ(picture.fileName, "");
  for (int r = 0; r < kPictureRows; ++r)
    for (int i = 0; i < kRowBytes; ++i) ASSERT_EQ(picture.rows[r]->bytes[i], 0) << r;
  EXPECT_EQ(now().text(54, 19, 21), "Maks iterasjoner: 500");
}

}  // namespace
