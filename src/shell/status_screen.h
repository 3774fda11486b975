// The status screen, the colour scheme of every screen and window, and the help, about and error
// boxes.
#pragma once

#include <cstdint>

struct ColourScheme {
  std::uint8_t screenAttr;
  std::uint8_t menuTextAttr;
  std::uint8_t menuFrameAttr;
  std::uint8_t menuBarAttr;
  std::uint8_t errorTextAttr;
  std::uint8_t errorFrameAttr;
  std::uint8_t helpTextAttr;
  std::uint8_t helpFrameAttr;
  std::uint8_t aboutTextAttr;
  std::uint8_t aboutFrameAttr;
  std::uint8_t dialogTextAttr;
  std::uint8_t dialogFrameAttr;

  bool operator==(const ColourScheme&) const = default;
};

extern ColourScheme colourScheme;

// Re-entry guards of the two hotkey boxes, set while the box is open: F1 inside the help box
// does nothing, F10 inside the about box does nothing, but each may open over the other.
struct BoxFlags {
  int helpOpen = 0;
  int aboutOpen = 0;

  bool operator==(const BoxFlags&) const = default;
};
extern BoxFlags boxFlags;

// Put the records back to their start-up values (resetProgram does it for every record); whether
// they hold them.
void colourSchemeReset();
bool colourSchemeAtStart();
void boxFlagsReset();
bool boxFlagsAtStart();

void showStatus();
void showHelp();
void showAbout();
void errorBox(const char* message);
