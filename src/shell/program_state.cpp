/*
 * Resets and checks the program's state by walking one constant table of function pairs. Both
 * functions go through it in the same order, the first calling each reset, the second each
 * start-up check. A record left out of the table is neither reset nor missed by programAtStart,
 * which can only report on what is listed.
 */
#include "shell/program_state.h"

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/graphics_mode.h"
#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/lzw_dictionary.h"
#include "files/picture_file.h"
#include "files/picture_transfer.h"
#include "forms/colour_scheme.h"
#include "forms/form.h"
#include "forms/line_editor.h"
#include "forms/selection_grid.h"
#include "picture/picture.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/commands/save_load.h"
#include "shell/commands/show_picture.h"
#include "shell/commands/zoom_window.h"
#include "shell/startup.h"
#include "shell/status_screen.h"

namespace {

// Both pointers must belong to the same record; they take no arguments, so the compiler accepts a
// mismatched pair.
struct ModuleRecord {
  void (*reset)();
  bool (*atStart)();
};

// Every record of the program, lowest layer first.
constexpr ModuleRecord kRecords[] = {
    {consoleReset, consoleAtStart},
    {screenReset, screenAtStart},
    {windowsReset, windowsAtStart},
    {hotkeysReset, hotkeysAtStart},
    {egaModeReset, egaModeAtStart},
    {egaDriverReset, egaDriverAtStart},
    {graphicsModeReset, graphicsModeAtStart},
    {formStateReset, formStateAtStart},
    {colourSchemeReset, colourSchemeAtStart},
    {liveGridReset, liveGridAtStart},
    {lineEditorReset, lineEditorAtStart},
    {dictionaryReset, dictionaryAtStart},
    {bitStreamReset, bitStreamAtStart},
    {decoderReset, decoderAtStart},
    {encoderReset, encoderAtStart},
    {deliveryReset, deliveryAtStart},
    {transferProgressReset, transferProgressAtStart},
    {fileListReset, fileListAtStart},
    {pictureReset, pictureAtStart},
    {liveZoomReset, liveZoomAtStart},
    {renderPassReset, renderPassAtStart},
    {boxFlagsReset, boxFlagsAtStart},
    {menuReset, menuAtStart},
};

}  // namespace

void resetProgram() {
  for (const ModuleRecord& record : kRecords) record.reset();
}

// Stops at the first record that differs, so a false result does not tell which one it was or
// whether others differ too.
bool programAtStart() {
  for (const ModuleRecord& record : kRecords)
    if (!record.atStart()) return false;
  return true;
}
