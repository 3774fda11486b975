// The help, about and error boxes: their geometry, texts and attributes, the re-entry guards of
// the two hotkey boxes, and the error box that only Esc closes.
#include <string>

#include "forms/error_box.h"
#include "platform/cp865.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

class Boxes : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    showStatus();
    registerHotkeys();
    before = screenWords();
  }
  std::vector<std::uint16_t> before;  // the status screen the boxes open over
};

// Double frame characters.
constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC,
                       kHorizontal = 0xCD;

const char* const kHelpLines[9] = {
    "ESC      - Til menyen.                   "_cp,
    "Return   - Til menyen. Registrer zoom    "_cp,
    "\x1b \x1a \x18 \x19  - Flytt zoomvindu               ",
    "           (Scroll lock - store steg)    "_cp,
    "+ -      - Endre zoomvinduets størrelse  "_cp,
    "B        - Black & White (bryter)        "_cp,
    "H        - Skjul zoomvindu (Hide)        "_cp,
    "D        - Send bildet til IBM Graphics- "_cp,
    "           kompatibel skriver. (Dump)    "_cp,
};

void expectHelpBox(int depth) {
  EXPECT_EQ(windows.winDepth, depth);
  EXPECT_EQ(scrCursorVisible(), 0);
  EXPECT_EQ(ShellTest::charAt(11, 5), kTopLeft);
  EXPECT_EQ(ShellTest::charAt(63, 5), kTopRight);
  EXPECT_EQ(ShellTest::charAt(11, 21), kBottomLeft);
  EXPECT_EQ(ShellTest::charAt(63, 21), kBottomRight);
  EXPECT_TRUE(ShellTest::allAttr(11, 5, 53, 0x71));
  EXPECT_EQ(ShellTest::text(34, 5, 7), " HJELP ");
  EXPECT_EQ(ShellTest::text(12, 6, 51), std::string(51, ' '));
  // The heading in the frame attribute, centred in the 51 columns of the inside.
  EXPECT_EQ(
      ShellTest::text(12, 7, 51),
      std::string(6, ' ') + "Tastekoder som gjelder på grafikkskjerm"_cp + std::string(6, ' '));
  EXPECT_TRUE(ShellTest::allAttr(18, 7, 39, 0x71));
  EXPECT_TRUE(ShellTest::allAttr(12, 7, 6, 0x70));
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(std::string(kHelpLines[i]).size(), 41u);
    EXPECT_EQ(ShellTest::text(12, 9 + i, 51),
              std::string(5, ' ') + kHelpLines[i] + std::string(5, ' '));
    EXPECT_TRUE(ShellTest::allAttr(12, 9 + i, 51, 0x70));
  }
  EXPECT_EQ(ShellTest::text(12, 19, 51),
            std::string(19, ' ') + "Trykk en tast" + std::string(19, ' '));
  EXPECT_TRUE(ShellTest::allAttr(31, 19, 13, 0xF0));  // blinking
  EXPECT_TRUE(ShellTest::allAttr(12, 20, 51, 0x70));
  // The shadow: two columns to the right, one row below.
  EXPECT_TRUE(ShellTest::allAttr(64, 6, 2, 0x07));
  EXPECT_TRUE(ShellTest::allAttr(13, 22, 53, 0x07));
}

void expectAboutBox(int depth) {
  EXPECT_EQ(windows.winDepth, depth);
  EXPECT_EQ(ShellTest::charAt(14, 7), kTopLeft);
  EXPECT_EQ(ShellTest::charAt(66, 22), kBottomRight);
  EXPECT_TRUE(ShellTest::allAttr(14, 7, 53, 0x5E));
  for (int x = 15; x <= 65; ++x) EXPECT_EQ(ShellTest::charAt(x, 7), kHorizontal) << x;  // no title
  EXPECT_EQ(ShellTest::text(15, 9, 51),
            std::string(18, ' ') + "TROLLDYP v2.01" + std::string(19, ' '));
  EXPECT_TRUE(ShellTest::allAttr(33, 9, 14, 0x5E));
  EXPECT_EQ(ShellTest::text(15, 11, 51), std::string(3, ' ') +
                                             "Program for utforsking av Mandelbrot-mengden."_cp +
                                             std::string(3, ' '));
  EXPECT_TRUE(ShellTest::allAttr(15, 11, 51, 0x5F));
  // The four credit lines, each centred, one of them with the date.
  std::string credits;
  for (int y = 14; y <= 17; ++y) {
    const std::string inside = ShellTest::text(15, y, 51);
    const auto first = inside.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << y;
    const auto length = inside.find_last_not_of(' ') + 1 - first;
    EXPECT_EQ(first, 25 - length / 2) << y;
    EXPECT_TRUE(ShellTest::allAttr(15, y, 51, 0x5F)) << y;
    credits += inside;
  }
  EXPECT_NE(credits.find("10/8-1992"), std::string::npos);
  for (int y : {8, 10, 12, 13, 18, 19, 21})
    EXPECT_EQ(ShellTest::text(15, y, 51), std::string(51, ' ')) << y;
  EXPECT_EQ(ShellTest::text(15, 20, 51),
            std::string(19, ' ') + "Trykk en tast" + std::string(19, ' '));
  EXPECT_TRUE(ShellTest::allAttr(34, 20, 13, 0xDF));
}

TEST_F(Boxes, HelpBoxShowsTheGraphicsKeysAndClosesOnAnyKey) {
  atWait([] { expectHelpBox(1); });
  press({letter('x')});
  showHelp();
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(windows.winDepth, 0);
  EXPECT_EQ(screenWords(), before);
  EXPECT_EQ(boxFlags.helpOpen, 0);
}

TEST_F(Boxes, AboutBoxShowsNameVersionAndCredits) {
  atWait([] { expectAboutBox(1); });
  press({kEnter});
  showAbout();
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(screenWords(), before);
  EXPECT_EQ(boxFlags.aboutOpen, 0);
}

TEST_F(Boxes, EachHotkeyBoxIgnoresItsOwnKeyButOpensTheOther) {
  // F1 in the help box finds the help box open and returns at once; the key still ends the box.
  press({kF1});
  showHelp();
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(screenWords(), before);

  // F10 in the help box opens the about box over it; the key that closes the about box leaves
  // F10 to the help box, which closes as well.
  press({kF10});
  atWait([] {
    expectAboutBox(2);
    EXPECT_EQ(ShellTest::charAt(11, 5), kTopLeft);  // the help box's frame is still seen beside it
  });
  press({kEsc});
  showHelp();
  EXPECT_EQ(windows.winDepth, 0);
  EXPECT_EQ(screenWords(), before);
  EXPECT_EQ(stepsLeft(), 0);

  // The same the other way round.
  host.waits = 0;
  press({kF10});
  showAbout();
  EXPECT_EQ(host.waits, 1);
  press({kF1});
  atWait([] { expectHelpBox(2); });
  press({letter('q')});
  showAbout();
  EXPECT_EQ(screenWords(), before);
  EXPECT_EQ(boxFlags.helpOpen + boxFlags.aboutOpen, 0);
}

TEST_F(Boxes, ErrorBoxFitsTheMessageAndOnlyEscClosesIt) {
  const struct {
    const char* message;
    int right;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz1234", 47},
      {"Deler av bildet må først genereres"_cp, 51},
      {"x", 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const int length = static_cast<int>(std::string(c.message).size());
    auto expectBox = [&] {
      EXPECT_EQ(windows.winDepth, 1);
      EXPECT_EQ(charAt(2, 2), kTopLeft);
      EXPECT_EQ(charAt(c.right, 2), kTopRight);
      EXPECT_EQ(charAt(2, 4), kBottomLeft);
      EXPECT_EQ(charAt(c.right, 4), kBottomRight);
      EXPECT_TRUE(allAttr(2, 2, c.right - 1, 0x47));
      EXPECT_EQ(text(2 + (c.right - 1) / 2 - 3, 2, 6), " FEIL ");
      EXPECT_EQ(text(3, 3, length + 14), std::string(" ") + c.message + ". Trykk ESC  ");
      EXPECT_TRUE(allAttr(3, 3, length + 14, 0x4F));
      EXPECT_EQ(attrAt(c.right, 3), 0x47);
    };
    atWait(expectBox);
    press({letter('x'), kEnter, letter(' '), kUp});
    atWait(expectBox);
    // F1 and F10 still open their boxes over the error box; their closing keys are theirs.
    press({kF1});
    atWait([] { expectHelpBox(2); });
    press({kEsc});
    atWait(expectBox);
    press({kF10, letter('z')});
    atWait(expectBox);
    press({kEsc});
    errorBox(c.message);
    EXPECT_EQ(stepsLeft(), 0);
    EXPECT_EQ(windows.winDepth, 0);
    EXPECT_EQ(screenWords(), before);
  }
}

}  // namespace
}  // namespace shelltest
