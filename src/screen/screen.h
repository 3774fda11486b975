// Screen helpers on the console: attribute queries and settings with monochrome substitutions,
// the highlight switch, cursor visibility, the screen's size, centred formatted output, and the
// direct cell writer.
#pragma once

#include <cstdint>

#include "platform/memory.h"

// The screen layer's state, in its start-up values.
struct ScreenState {
  std::int16_t snowWait = 0;                     // scrPutCell waits for retrace
  pc::FarPtr direct{pc::kColourTextSegment, 0};  // set by scrVideoBase for scrPutCell
  std::uint16_t directColumns = 80;
  std::int16_t cursorVisible = 1;
  std::int16_t highlighted = 0;  // last value given to scrSetHighlight

  bool operator==(const ScreenState&) const = default;
};
extern ScreenState screen;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void screenReset();
bool screenAtStart();

pc::FarPtr scrVideoBase();
void scrPutCell(int x, int y, int character, int attribute);
void scrSetSnowWait(int on);
int scrColumns();
int scrRows();
int scrIsEga43();
void scrCursorOn();
void scrCursorOff();
int scrCursorVisible();
int scrPrintCentred(const char* format, ...) __attribute__((format(printf, 1, 2)));
int scrPrintCentredLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
int scrMode();
int scrPage();
void scrSetPage(int page);
int scrAttr();
int scrFore();
int scrBack();
void scrSetForeMono(int colour);
void scrSetBackMono(int colour);
void scrSetBlink(int on);
int scrHighlighted();
void scrSetHighlight(int on);
