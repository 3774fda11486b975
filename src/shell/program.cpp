#include "shell/program.h"

#include "platform/bios_keyboard.h"
#include "platform/bios_video.h"

// A stand-in until the start-up exists: writes nothing, waits for one key.
int programMain() {
  bios::readKeystroke();
  return 0;
}
