// The program's state as a whole: the public operations of every module leave its record away
// from its start-up value, and resetProgram() brings every record back, giving back the memory
// the program obtained, so that the next test runs on a freshly started program.
#include "shell/program_state.h"

#include <gtest/gtest.h>

#include <string>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/ega_pixels.h"
#include "ega/graphics_mode.h"
#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/lzw_dictionary.h"
#include "files/picture_file.h"
#include "files/picture_transfer.h"
#include "files/save_load_fixture.h"
#include "forms/colour_scheme.h"
#include "forms/form.h"
#include "forms/line_editor.h"
#include "forms/selection_grid.h"
#include "picture/picture.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/commands/graphics_screen.h"
#include "shell/commands/save_load.h"
#include "shell/commands/show_picture.h"
#include "shell/commands/zoom_window.h"
#include "shell/startup.h"
#include "shell/status_screen.h"

namespace {

struct RecordCheck {
  const char* name;
  bool (*atStart)();
};

// Every module record of the program, as resetProgram knows them, but for those held only while
// a dialog or a rendering pass runs (liveGrid, liveZoom, the pass's row count: checked apart).
constexpr RecordCheck kRecords[] = {
    {"console", consoleAtStart},
    {"screen", screenAtStart},
    {"windows", windowsAtStart},
    {"hotkeys", hotkeysAtStart},
    {"egaMode", egaModeAtStart},
    {"egaDriver", egaDriverAtStart},
    {"graphicsUsed and savedTextMode", graphicsModeAtStart},
    {"formState", formStateAtStart},
    {"colourScheme", colourSchemeAtStart},
    {"lineEditor", lineEditorAtStart},
    {"dictionary", dictionaryAtStart},
    {"bit stream reader and writer", bitStreamAtStart},
    {"decoder", decoderAtStart},
    {"encoder", encoderAtStart},
    {"delivery", deliveryAtStart},
    {"transferProgress", transferProgressAtStart},
    {"fileList", fileListAtStart},
    {"picture and packedRowBuffer", pictureAtStart},
    {"boxFlags", boxFlagsAtStart},
    {"menu", menuAtStart},
};

int dropByte(std::uint8_t) { return 0; }

// Runs a command that must end by itself, not by running out of keys.
template <typename F>
void command(const char* name, F&& part) {
  try {
    part();
  } catch (const pc::ExitRequest& request) {
    ADD_FAILURE() << name << " waited for a key it was not given (exit " << request.code << ")";
  }
}

// The save and load commands' fixture: a private directory, the picture rows and the LZW tables
// as start-up obtains them, the status screen drawn, keys handed over one at each wait.
using ProgramState = ProgramTest;

TEST_F(ProgramState, TheFixtureStartsFromAFreshProgram) {
  // The fixture has obtained the rows and tables and drawn the status screen since its reset.
  EXPECT_FALSE(programAtStart());
  resetProgram();
  for (const RecordCheck& record : kRecords) EXPECT_TRUE(record.atStart()) << record.name;
  EXPECT_TRUE(programAtStart());
}

TEST_F(ProgramState, EveryRecordDirtiedByThePublicOperationsComesBackToItsStartUpValue) {
  const std::size_t budget = std::size_t(pc::machine().config.memoryKB) * 1024;

  // The start-up's steps: screen, hotkeys, the picture's values.
  scrCursorOff();
  registerHotkeys();
  clearPicture();
  fillPatternRows();
  picture.linesDone = 350;

  // The save command through its dialog, with the insert mode switched on the way.
  press({kKeyIns});
  type("state");
  press({kKeyEnter});
  command("save", savePicture);
  ASSERT_EQ(readFile("STATE.TDP").size() > kFileHeaderSize, true);

  // The load command: N to the save question, Enter on the only file of its list.
  picture.unsaved = 1;
  press({'n', kKeyEnter});
  command("load", loadPicture);

  // The codec and the bit stream left mid-way: an encoded stream written, its body read back.
  static const std::string text = "abracadabra abracadabra";
  static std::size_t at = 0;
  at = 0;
  ASSERT_EQ(bitCreate("CODES.TMP"), 0);
  ASSERT_EQ(lzwEncode([]() -> int { return at < text.size() ? text[at++] : -1; }), 0);
  ASSERT_EQ(bitCloseWrite(), 0);
  ASSERT_EQ(bitOpenRead("CODES.TMP"), 0);
  EXPECT_EQ(decodePictureBody(dropByte, static_cast<std::uint32_t>(text.size())), 0);

  // The form table; the main menu (Esc closes its about box) left with its quit item.
  static int value = 5;
  addField(2, 2, 1, &value, 1, 4);
  press({kKeyEsc, kKeyEnd, kKeyEnter});
  command("main menu", runMainMenu);

  // Graphics: the adapter switched to mode 10h and a drawing colour chosen.
  command("graphics", [] {
    enterGraphics();
    egaSetColor(9);
    leaveGraphics();
  });

  // A run that ends inside the help box: its window and its guard stay as they were.
  feeder.clear();
  EXPECT_THROW(showHelp(), pc::ExitRequest);
  ASSERT_GT(windows.winDepth, 0);

  for (const RecordCheck& record : kRecords) EXPECT_FALSE(record.atStart()) << record.name;
  bitCloseRead();

  resetProgram();
  for (const RecordCheck& record : kRecords) EXPECT_TRUE(record.atStart()) << record.name;
  EXPECT_TRUE(liveGridAtStart());
  EXPECT_TRUE(liveZoomAtStart());
  EXPECT_TRUE(renderPassAtStart());
  EXPECT_TRUE(programAtStart());
  // Every block the program obtained is back in the budget.
  EXPECT_EQ(rt::memoryAvailable(), budget);
}

}  // namespace
