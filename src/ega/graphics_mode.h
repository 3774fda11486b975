// The program's bookkeeping of the graphics screen: whether graphics mode was ever entered (so
// that shutdown gives the adapter its saved mode back with egaClose), and the 25-row text mode
// that every return from the graphics screen sets (found at start-up).
#pragma once

#include <cstdint>

extern std::int16_t graphicsUsed;   // set by every enterGraphics; egaClose runs at the end if set
extern std::int16_t savedTextMode;  // the 25-row text mode every return from graphics sets

// Puts both back to their start-up values (resetProgram does it for every record); whether they
// hold them.
void graphicsModeReset();
bool graphicsModeAtStart();
