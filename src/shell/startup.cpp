/*
 * Carries the program from its checks through the main menu to shutdown. The hardware check and
 * the allocations come first, so a failure leaves through fatalError with exit code 255 before the
 * text mode is changed here. After the menu returns, memory and graphics are released and the
 * video mode found at the start is set again.
 */
#include "shell/startup.h"

#include <cstdint>

#include "ega/ega_mode.h"
#include "ega/graphics_mode.h"
#include "files/lzw.h"
#include "picture/picture.h"
#include "platform/cp865.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/screen.h"
#include "shell/commands/reset_command.h"
#include "shell/identity.h"
#include "shell/program.h"
#include "shell/program_view.h"
#include "shell/status_screen.h"

namespace {

constexpr std::int16_t kStartupLzwMaxBits = 13;
constexpr std::uint32_t kStartupLzwPoolSize = 100000;
constexpr int kEightByEightFont = 0x100;

}  // namespace

void fatalError(const char* message) {
  conPrintf("Feil: %s\r\n\n", message);
  rt::exit(255);
}

int programMain() {
  const pc::ProgramViewScope view(programView());
  conPrintf("%s %s\r\n%s\r\n\n", kProgramName, kProgramVersion, kStartupCredit);

  if (egaDetect() == 1) fatalError("Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"_cp);
  if (allocatePictureRows() != 0) fatalError("For lite minne tilgjengelig"_cp);
  if (allocatePackedRowBuffer() != 0) fatalError("For lite minne tilgjengelig"_cp);
  if (lzwInit(kStartupLzwMaxBits, kStartupLzwPoolSize) != 0)
    fatalError("Ikke nok minne til filpakkefunksjoner"_cp);

  const int m = scrMode();
  // Mode 3 with 43 rows gives 0x103, which differs from 3, so plain mode 3 is set now and 0x103 on
  // the way out; with 25 rows both are 3 and no switch is made.
  const int startupVideoMode = m | (scrRows() > 25 ? kEightByEightFont : 0);
  savedTextMode = static_cast<std::int16_t>(m & 0xFF);
  if (startupVideoMode != savedTextMode) conSetMode(savedTextMode);

  scrCursorOff();
  resetCommand();
  registerHotkeys();
  runMainMenu();

  lzwFree();
  if (graphicsUsed) egaClose();
  conSetMode(startupVideoMode);
  conSetAttr(7);
  scrCursorOn();
  rt::exit(0);
}
