// Framed, titled, shadowed windows that save what they cover and the console state, stacked ten
// deep, opened with a short animation; and the plain single-line box.
#pragma once

#include <cstdint>

#include "platform/memory.h"

inline constexpr int kMaxWindows = 10;

// One open window: the cells it covers and the console state from before its opening.
struct SavedWindow {
  std::uint8_t* cells = nullptr;  // packed as conSaveRect packs them
  int left = 0;                   // the covered rectangle (window and shadow), 1-based, inclusive
  int top = 0;
  int right = 0;
  int bottom = 0;
  int prevWinLeft = 0;  // the previous console window, 1-based
  int prevWinTop = 0;
  int prevWinRight = 0;
  int prevWinBottom = 0;
  int prevX = 0;  // the previous cursor within that window
  int prevY = 0;
  int prevAttr = 0;
  int prevCursorVisible = 0;
  int prevHighlight = 0;

  bool operator==(const SavedWindow&) const = default;
};

// The window layer's state, in its start-up values.
struct WindowState {
  std::int16_t winDepth = 0;                          // open windows, 0..10
  std::int16_t explode = 1;                           // animate the opening
  std::int16_t shadow = 1;                            // draw shadows
  pc::FarPtr cellPointer{pc::kColourTextSegment, 0};  // the active page's text memory, for winFrame
  SavedWindow stack[kMaxWindows]{};                   // the newest last

  bool operator==(const WindowState&) const = default;
};
extern WindowState windows;

// Puts the record back to its start-up value, giving back the saved cells of the windows still
// open without restoring them (resetProgram does it for every record); whether it holds that value.
void windowsReset();
bool windowsAtStart();

int winOpen(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
            const char* title, int frameStyle);
void winClose();
void winFrame(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
              int frameStyle);
void winBox(int left, int top, int right, int bottom);
void winSetExplode(int on);
void winSetShadow(int on);
