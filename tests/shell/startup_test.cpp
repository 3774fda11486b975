// The program from start-up to shutdown: the fatal errors and what they leave on the screen, the
// 25-row text mode of the run and the start-up mode given back at the end, the hotkeys, the
// reset command.
#include <string>

#include "ega/graphics_mode.h"
#include "frontend/common/exit_codes.h"
#include "platform/cp865.h"
#include "platform/program_view.h"
#include "shell/commands/reset_command.h"
#include "shell/identity.h"
#include "shell/program.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using Startup = ShellTest;

constexpr std::size_t kRowsAndWorkBuffer = 350 * 320 + 65347;

std::uint64_t modeSets() { return pc::machine().counters.video[0x00]; }
int screenRows() { return bda::rowsMinusOne() + 1; }
bool hardwareCursorShown() { return (bda::readWord(bda::kCursorShape) >> 8 & 0x20) == 0; }

// The frontends' view of the program is there for the run: the menu while it waits for a key (not
// the about box over it), with the program's own keys; it is withdrawn when the run ends.
TEST_F(Startup, RegistersTheProgramsViewForTheRun) {
  atWait([] {
    EXPECT_FALSE(pc::choiceView());
    EXPECT_FALSE(pc::zoomView());
    EXPECT_FALSE(pc::pictureUnsaved());
  });
  press({kEsc});
  atWait([] {
    const auto menu = pc::choiceView();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->count, 6);
    EXPECT_EQ(menu->letters[1], 'V');
    EXPECT_EQ(menu->keys.choose, kKeyEnter);
    EXPECT_EQ(menu->keys.up, kKeyUp);
  });
  press({letter('a')});
  EXPECT_EQ(exitCodeOf(programMain), 0);
  EXPECT_FALSE(pc::choiceView());
  EXPECT_EQ(pc::machine().programView, nullptr);
}

TEST_F(Startup, RunsInTwentyFiveRowsAndGivesTheStartupModeBack) {
  const struct {
    pc::AdapterKind adapter;
    int rows;
  } cases[] = {
      {pc::AdapterKind::Ega, 25}, {pc::AdapterKind::Ega, 43}, {pc::AdapterKind::Vga, 25},
      {pc::AdapterKind::Vga, 43}, {pc::AdapterKind::Vga, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    bootMachine({.adapter = c.adapter, .startupRows = c.rows});
    ASSERT_EQ(screenRows(), c.rows);
    const std::uint16_t startupCharHeight = bda::charHeight();
    atWait([] {
      // The about box over the status screen, in mode 3 with 25 rows.
      EXPECT_EQ(bda::videoMode(), 3);
      EXPECT_EQ(screenRows(), 25);
      EXPECT_EQ(windows.winDepth, 1);
      EXPECT_EQ(rowText(25, 54), "Tid: 00:00:00");
      EXPECT_FALSE(hardwareCursorShown());
    });
    press({kEsc});
    atWait([] {
      EXPECT_EQ(text(6, 5, 29), std::string(11, '\xcd') + " MENY " + std::string(12, '\xcd'));
    });
    press({letter('a')});
    EXPECT_EQ(exitCodeOf(programMain), 0);
    EXPECT_EQ(stepsLeft(), 0);

    // A 25-row screen is switched only at the end, a taller one also at the start.
    EXPECT_EQ(modeSets(), c.rows > 25 ? 2u : 1u);
    EXPECT_EQ(bda::videoMode(), 3);
    EXPECT_EQ(screenRows(), c.rows);
    EXPECT_EQ(bda::charHeight(), startupCharHeight);
    TextInfo info{};
    conGetInfo(&info);
    EXPECT_EQ(info.attribute, 7);
    EXPECT_EQ(info.screenHeight, c.rows);
    EXPECT_EQ(scrCursorVisible(), 1);
    EXPECT_TRUE(hardwareCursorShown());
    // Every window is closed and the compression tables are given back; the rows and the work
    // buffer are kept to the end.
    EXPECT_EQ(windows.winDepth, 0);
    EXPECT_EQ(rt::memoryAvailable(), 600u * 1024 - kRowsAndWorkBuffer);
  }
}

TEST_F(Startup, ShutdownSetsTheModeBeforeGraphicsOnlyWhenGraphicsWereUsed) {
  press({kEsc});
  // V and Esc together: the Esc waits in the buffer and stops the computation after one row.
  pressTogether({letter('v'), kEsc});
  atWait([] { EXPECT_EQ(bda::videoMode(), 0x10); });
  press({kEsc, letter('a')});
  atWait([] { EXPECT_EQ(text(11, 8, 37), " Bildet er ikke lagret. Lagre? (J/N) "); });
  press({letter('n')});
  EXPECT_EQ(exitCodeOf(programMain), 0);
  EXPECT_EQ(stepsLeft(), 0);
  EXPECT_EQ(picture.linesDone, 1);
  EXPECT_EQ(graphicsUsed, 1);
  // Mode 10h, the text mode on leaving it, the mode saved by egaOpen, the start-up mode.
  EXPECT_EQ(modeSets(), 4u);
  EXPECT_EQ(egaMode.egaSavedMode, kEgaNoSavedMode);
  EXPECT_EQ(bda::videoMode(), 3);
}

TEST_F(Startup, FatalErrorsLeaveTheTitleAndTheMessageOnTheScreenAsFound) {
  const struct {
    pc::AdapterKind adapter;
    std::uint32_t memoryKB;
    int rows;
    const char* message;
  } cases[] = {
      {pc::AdapterKind::Cga, 600, 25, "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {pc::AdapterKind::Mono, 600, 25, "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {pc::AdapterKind::Ega64, 600, 43, "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {pc::AdapterKind::Ega, 0, 25, "For lite minne tilgjengelig"},
      {pc::AdapterKind::Ega, 109, 43, "For lite minne tilgjengelig"},  // one row short
      {pc::AdapterKind::Ega, 173, 25,
       "For lite minne tilgjengelig"},  // the rows, not the work buffer
      {pc::AdapterKind::Ega, 174, 43, "Ikke nok minne til filpakkefunksjoner"},
      {pc::AdapterKind::Ega, 250, 25, "Ikke nok minne til filpakkefunksjoner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.message) + ", " + std::to_string(c.memoryKB) + " KB");
    bootMachine({.adapter = c.adapter, .startupRows = c.rows, .memoryKB = c.memoryKB});
    const std::uint8_t mode = bda::videoMode();
    EXPECT_EQ(exitCodeOf(programMain), exitcode::kStartupFailure);  // 255
    EXPECT_EQ(host.waits, 0);
    EXPECT_EQ(modeSets(), 0u);
    EXPECT_EQ(bda::videoMode(), mode);
    EXPECT_EQ(screenRows(), c.rows);
    EXPECT_EQ(rowText(1), "TROLLDYP v2.01");
    EXPECT_EQ(rowText(2), kStartupCredit);
    EXPECT_NE(rowText(2).find("10/8-1992"), std::string::npos);
    // The title ends in CR LF LF, and so does the message.
    EXPECT_EQ(rowText(3), "");
    EXPECT_EQ(rowText(4), std::string("Feil: ") + c.message);
    EXPECT_EQ(rowText(5), "");
    EXPECT_EQ(rowText(6), "");
    EXPECT_EQ(bda::cursorPosition(0), 0x0500);  // column 1 of row 6
  }
}

TEST_F(Startup, HotkeysAreFunctionKeysOneAndTen) {
  registerHotkeys();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const bool used = n == 1 || n == 10;
    EXPECT_EQ(hotkeys.enabled[n - 1], used ? 1 : 0);
  }
  EXPECT_EQ(hotkeys.handlers[0], &showHelp);
  EXPECT_EQ(hotkeys.handlers[9], &showAbout);
}

TEST_F(Startup, ResetAsksOnlyForAnUnsavedPictureAndShowsTheDefaults) {
  std::uint8_t row[320];
  picture.rows[5] = reinterpret_cast<PictureRow*>(row);
  for (const int unsaved : {0, 1}) {
    SCOPED_TRACE(unsaved);
    picture.xMin = 0.25;
    picture.maxIter = 7;
    picture.linesDone = 200;
    picture.timeUsed = 99999;
    picture.unsaved = static_cast<std::int16_t>(unsaved);
    picture.fileName[0] = 'X';
    picture.fileName[1] = '\0';
    row[17] = 0x3F;
    if (unsaved) {
      atWait([] { EXPECT_EQ(text(11, 8, 37), " Bildet er ikke lagret. Lagre? (J/N) "); });
      press({letter('N')});
    }
    resetCommand();
    EXPECT_EQ(stepsLeft(), 0);
    EXPECT_EQ(picture.unsaved, 0);
    EXPECT_EQ(picture.xMin, -2.11);
    EXPECT_EQ(picture.maxIter, 320);
    EXPECT_EQ(picture.linesDone, 0);
    EXPECT_EQ(picture.timeUsed, 0u);
    EXPECT_EQ(picture.fileName[0], '\0');
    EXPECT_EQ(row[17], 0);
    EXPECT_EQ(rowText(19, 54), "Maks iterasjoner: 320");
    EXPECT_EQ(rowText(24, 54), "Linjer: 0/350 (0.00%)");
  }
  picture.rows[5] = nullptr;
}

}  // namespace
}  // namespace shelltest
