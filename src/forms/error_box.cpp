/*
 * Sizes a window to the message and blocks the caller until Esc closes it.
 */
#include "forms/error_box.h"

#include "forms/colour_scheme.h"
#include "platform/cp865.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/window.h"

void errorBox(const char* message) {
  int length = 0;
  while (message[length] != '\0') ++length;
  // The printed line is 12 characters longer than the message, so the right edge follows length.
  winOpen(2, 2, length + 17, 4, colourScheme.errorTextAttr, colourScheme.errorFrameAttr,
          " FEIL "_cp, 2);
  conPrintf(" %s. Trykk ESC", message);
  while (kbdGetKey() != kKeyEsc) {
  }
  winClose();
}
