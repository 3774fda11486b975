// Screen helpers on the console: attribute queries and settings with monochrome substitutions,
// the highlight switch, cursor visibility, the screen's size, centred formatted output, and the
// direct cell writer.
#pragma once

#include "platform/memory.h"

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
