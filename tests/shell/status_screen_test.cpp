// The status screen: the shaded background, the title row, the panel and its seven lines, in the
// attributes of the colour scheme that the video mode chooses.
#include <cstring>
#include <string>

#include "forms/colour_scheme.h"
#include "platform/cp865.h"
#include "shell/identity.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using StatusScreen = ShellTest;

constexpr std::uint16_t word(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(attribute << 8 | character);
}

// The status screen as it must stand, cell by cell, for these seven panel lines.
std::vector<std::uint16_t> expectedScreen(const std::vector<std::string>& panelLines,
                                          std::uint8_t attr) {
  std::vector<std::uint16_t> cells(80 * 25, word(0xB0, attr));
  auto put = [&](int x, int y, std::uint8_t c) { cells[(y - 1) * 80 + (x - 1)] = word(c, attr); };
  const std::string title =
      std::string(" ") + kProgramName + " " + kProgramVersion + kTitleRowCredit;
  for (int x = 1; x <= 80; ++x)
    put(x, 1, x <= int(title.size()) ? std::uint8_t(title[x - 1]) : ' ');
  put(53, 18, 0xDA);
  for (int x = 54; x <= 80; ++x) put(x, 18, 0xC4);
  for (int y = 19; y <= 25; ++y) {
    put(53, y, 0xB3);
    const std::string& line = panelLines[y - 19];
    for (int x = 54; x <= 80; ++x)
      put(x, y, x - 54 < int(line.size()) ? std::uint8_t(line[x - 54]) : ' ');
  }
  return cells;
}

TEST_F(StatusScreen, EveryCellOfTheDefaultPictureInColour) {
  showStatus();
  EXPECT_EQ(screenWords(),
            expectedScreen({"Maks iterasjoner: 320", "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25",
                            "Y2 : 1.25", "Linjer: 0/350 (0.00%)", "Tid: 00:00:00"},
                           0x1F));
  EXPECT_EQ(rowText(1).rfind(" TROLLDYP v2.01", 0), 0u);
  EXPECT_NE(rowText(1).find("10/8-1992"), std::string::npos);
}

TEST_F(StatusScreen, ARedrawReplacesLongerValuesWholly) {
  picture.maxIter = -32768;
  picture.xMin = -1.0 / 3;
  picture.xMax = 1e-300;
  picture.yMin = 0.1 + 0.2;  // 0.30000000000000004, whose 17th digit the format drops
  picture.yMax = 123456789012345678.0;
  picture.linesDone = 349;
  picture.timeUsed = 4294967295u;
  showStatus();
  clearPicture();
  picture.linesDone = 7;
  picture.timeUsed = 19;
  showStatus();
  EXPECT_EQ(screenWords(),
            expectedScreen({"Maks iterasjoner: 320", "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25",
                            "Y2 : 1.25", "Linjer: 7/350 (2.00%)", "Tid: 00:00:01"},
                           0x1F));
}

TEST_F(StatusScreen, CoordinatesShowSixteenSignificantDigits) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {-2.11, "-2.11"},
      {1.0 / 3, "0.3333333333333333"},
      {-1.0 / 3, "-0.3333333333333333"},
      {0.1 + 0.2, "0.3"},
      {1e-300, "1e-300"},
      {123456789012345678.0, "1.234567890123457e+17"},
      {0.0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    picture.xMin = c.value;
    picture.yMax = c.value;
    showStatus();
    EXPECT_EQ(rowText(20, 54), std::string("X1 : ") + c.shown);
    EXPECT_EQ(rowText(23, 54), std::string("Y2 : ") + c.shown);
  }
}

// A coordinate whose sixteen digits would bring its line to the screen's last column is shown with
// fewer, so that the console never wraps onto the row below and blanks its shade.
TEST_F(StatusScreen, ACoordinateTooWideForThePanelKeepsTheRowBelowIntact) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {-1.234567890123457e-05, "-1.23456789012346e-05"},
      {-1.234567890123457e-100, "-1.2345678901235e-100"},
      {1.234567890123457e-05, "1.234567890123457e-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    picture.xMin = c.value;
    picture.yMin = c.value;
    showStatus();
    EXPECT_EQ(rowText(20, 54), std::string("X1 : ") + c.shown);
    EXPECT_EQ(rowText(22, 54), std::string("Y1 : ") + c.shown);
    picture.xMin = -2.11;
    picture.yMin = -1.25;
  }
  picture.xMin = -1.234567890123457e-05;
  picture.yMin = -1.234567890123457e-05;
  showStatus();
  EXPECT_EQ(screenWords(), expectedScreen({"Maks iterasjoner: 320", "X1 : -1.23456789012346e-05",
                                           "X2 : 1.12", "Y1 : -1.23456789012346e-05", "Y2 : 1.25",
                                           "Linjer: 0/350 (0.00%)", "Tid: 00:00:00"},
                                          0x1F));
}

TEST_F(StatusScreen, LinesShowTheCountAndTheShareWithTwoDecimals) {
  const struct {
    std::int16_t linesDone;
    const char* shown;
  } cases[] = {
      {0, "Linjer: 0/350 (0.00%)"},      {1, "Linjer: 1/350 (0.29%)"},
      {2, "Linjer: 2/350 (0.57%)"},      {175, "Linjer: 175/350 (50.00%)"},
      {349, "Linjer: 349/350 (99.71%)"}, {350, "Linjer: 350/350 (100.00%)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    picture.linesDone = c.linesDone;
    showStatus();
    EXPECT_EQ(rowText(24, 54), c.shown);
  }
}

TEST_F(StatusScreen, TimeIsTheTicksAtEighteenPointTwoASecondTruncated) {
  const struct {
    std::uint32_t ticks;
    const char* shown;
  } cases[] = {
      {0, "Tid: 00:00:00"},
      {18, "Tid: 00:00:00"},
      {19, "Tid: 00:00:01"},
      {1092, "Tid: 00:01:00"},
      {65535, "Tid: 01:00:00"},
      {1000000, "Tid: 15:15:45"},
      {1965600, "Tid: 30:00:00"},
      // 235987214 s: 65552 hours, of which the low 16 bits are shown.
      {4294967295u, "Tid: 16:00:14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    picture.timeUsed = c.ticks;
    showStatus();
    EXPECT_EQ(rowText(25, 54), c.shown);
  }
}

TEST_F(StatusScreen, IterationLimitIsShownSigned) {
  for (const std::int16_t maxIter : {std::int16_t(0), std::int16_t(-1), std::int16_t(32767)}) {
    picture.maxIter = maxIter;
    showStatus();
    EXPECT_EQ(rowText(19, 54), "Maks iterasjoner: " + std::to_string(maxIter));
  }
}

TEST_F(StatusScreen, ColourSchemeFollowsTheVideoMode) {
  // Entries in declaration order: screen, menu text, menu frame, menu bar, error text, error
  // frame, help text, help frame, about text, about frame, dialog text, dialog frame.
  const std::uint8_t colour[12] = {0x1F, 0x1F, 0x1F, 0x30, 0x4F, 0x47,
                                   0x70, 0x71, 0x5F, 0x5E, 0x3F, 0x3E};
  const std::uint8_t mono[12] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x70,
                                 0x0F, 0x07, 0x0F, 0x07, 0x0F, 0x07};
  static_assert(sizeof(ColourScheme) == 12);

  showStatus();
  EXPECT_EQ(std::memcmp(&colourScheme, colour, 12), 0);

  // The monochrome adapter starts in mode 7, whose text memory is at B000h.
  bootMachine({.adapter = pc::AdapterKind::Mono});
  ASSERT_EQ(bda::videoMode(), 7);
  showStatus();
  EXPECT_EQ(std::memcmp(&colourScheme, mono, 12), 0);
  EXPECT_EQ(screenWords(),
            expectedScreen({"Maks iterasjoner: 320", "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25",
                            "Y2 : 1.25", "Linjer: 0/350 (0.00%)", "Tid: 00:00:00"},
                           0x07));
}

}  // namespace
}  // namespace shelltest
