// The colour scheme: the twelve text attributes of the status screen, the main menu, the error,
// help and about boxes and the dialogs, chosen by video mode: the colour values in mode 3 (80 × 25
// colour text), the monochrome values in every other mode. The status screen chooses it each time
// it is drawn; every window and dialog takes its attributes from it.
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

// Puts the record back to its start-up value, no values before the first choice (resetProgram
// does it for every record); whether it holds that value.
void colourSchemeReset();
bool colourSchemeAtStart();

// The colour values when videoMode is 3, the monochrome values otherwise.
void chooseColourScheme(int videoMode);
