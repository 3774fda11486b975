#include "forms/colour_scheme.h"
#include "forms/fields.h"
#include "picture/picture.h"
#include "platform/cp865.h"
#include "screen/console.h"
#include "screen/window.h"
#include "shell/commands/save_load.h"

namespace {

constexpr int kYes = 'J';
constexpr int kNo = 'N';

}  // namespace

int offerSave() {
  if (picture.unsaved == 0) return 1;
  winOpen(10, 7, 52, 9, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr,
          " VERIFISERING "_cp, 2);
  conPrintf("%s", " Bildet er ikke lagret. Lagre? (J/N) "_cp);
  int answer = 0;
  while (answer != kYes && answer != kNo) answer = askYesNo(0, 0);
  winClose();
  if (answer == kYes) {
    savePicture();
    // J promised the picture a save: when none completed (Esc at the name prompt, an empty name,
    // a failed save), the picture stays unsaved and the command that asked must not replace it.
    if (picture.unsaved != 0) return 0;
  }
  picture.unsaved = 0;
  return 1;
}
