/*
 * Clears the picture and redraws the status only if offerSave agrees.
 */
#include "shell/commands/reset_command.h"

#include "picture/picture.h"
#include "shell/commands/save_load.h"
#include "shell/status_screen.h"

void resetCommand() {
  if (!offerSave()) return;
  clearPicture();
  showStatus();
}
