// The run-time library's exit().
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {

// exit(): the files are flushed and closed, then DOS ends the process (INT 21h AH=4Ch) with the
// code in AL, so only its low 8 bits remain (exit(-1) ends with 255).
void exit(int code) {
  dos::closeAllFiles();
  ++pc::machine().counters.dos[0x4C];
  throw pc::ExitRequest{code & 0xFF};
}

}  // namespace rt
