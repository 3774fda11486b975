// EGA detection and mode control: whether the adapter can show the picture (EGA-class BIOS,
// colour operation, at least 128 KB), the switch into video mode 10h (640 × 350, 16 colours) and
// back to the mode found before it, the 256 KB test for a second page, and the processor class
// that decides how wide the page clear stores. Every adapter query goes through the video BIOS.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kEgaNoSavedMode = 255;
inline constexpr std::uint8_t kEgaGraphicsMode = 0x10;

struct EgaModeState {
  std::uint8_t egaSavedMode = kEgaNoSavedMode;  // mode in effect at the last egaOpen; 255: none
  bool cpuIs386 = false;  // set by egaOpen on an 80386 or later, never cleared

  bool operator==(const EgaModeState&) const = default;
};
extern EgaModeState egaMode;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void egaModeReset();
bool egaModeAtStart();

// 0 when the adapter is usable, 1 when it is not.
int egaDetect();
// Switches to video mode 10h. 0 when the mode is on; 1 when the adapter is unusable (nothing
// changed) or the mode did not take (the previous mode stays saved for egaClose).
int egaOpen();
// Sets the saved mode again, once; does nothing when no mode is saved.
void egaClose();
// -1 without an EGA-class adapter, 1 with at least 256 KB of display memory, 0 otherwise.
int egaHas256K();
