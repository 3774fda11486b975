// The shell state and operations that the graphics screen uses, until the shell itself exists:
// the text mode to come back to, the flag that graphics mode was used, and the status screen and
// hotkey registration, which do nothing yet.
#include "shell/startup.h"
#include "shell/status_screen.h"

std::int16_t graphicsUsed = 0;
std::int16_t savedTextMode = 3;

void registerHotkeys() {}

void showStatus() {}
