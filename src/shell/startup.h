// Start-up, main menu and shutdown: the shell state, the fatal error, the hotkey registration,
// the reset command and the menu loop.
#pragma once

#include <cstdint>

extern std::int16_t graphicsUsed;   // set by every enterGraphics; egaClose runs at the end if set
extern std::int16_t savedTextMode;  // the 25-row text mode every return from graphics sets

// Put the shell's records back to their start-up values (resetProgram does it for every record);
// whether they hold them: graphicsUsed and savedTextMode, and the main menu's highlighted item.
void startupReset();
bool startupAtStart();
void menuReset();
bool menuAtStart();

[[noreturn]] void fatalError(const char* message);
void registerHotkeys();
void resetCommand();
void runMainMenu();
