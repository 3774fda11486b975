// The status screen, which also chooses the colour scheme of every screen and window
// (forms/colour_scheme.h), and the help and about boxes with their registration as the F1 and F10
// hotkeys.
#pragma once

// Re-entry guards of the two hotkey boxes, set while the box is open: F1 inside the help box
// does nothing, F10 inside the about box does nothing, but each may open over the other.
struct BoxFlags {
  int helpOpen = 0;
  int aboutOpen = 0;

  bool operator==(const BoxFlags&) const = default;
};
extern BoxFlags boxFlags;

// Puts the flags back to their start-up values (resetProgram does it for every record); whether
// they hold them.
void boxFlagsReset();
bool boxFlagsAtStart();

void showStatus();
void showHelp();
void showAbout();

// F1 opens the help box, F10 the about box. Called at start and on every return from the graphics
// screen (which disables all hotkeys).
void registerHotkeys();
