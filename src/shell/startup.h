// Start-up, main menu and shutdown: the fatal error and the menu loop. The graphics screen's
// bookkeeping (graphicsUsed, savedTextMode) is ega/graphics_mode.h, the hotkey registration
// shell/status_screen.h, the reset command shell/commands/reset_command.h.
#pragma once

#include "platform/program_view.h"

// Puts the main menu's record (its highlighted item) back to its start-up value (resetProgram
// does it for every record); whether it holds that value.
void menuReset();
bool menuAtStart();

[[noreturn]] void fatalError(const char* message);
void runMainMenu();

// The waiting menu, for the program's read-only view: fills `view` and returns true while the
// menu waits for a key and its window is the top one.
bool describeMainMenu(pc::ChoiceView& view);
