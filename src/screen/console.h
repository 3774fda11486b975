// Console text output: a text window with its own cursor and attribute, characters written
// straight into text memory with wrap and scroll, formatted output, clearing and line operations,
// saving and restoring screen rectangles, and switching text modes. Works only through the virtual
// PC: text memory at B800h/B000h plus the page offset, the BIOS data area and INT 10h.
#pragma once

#include <cstdint>

#include "platform/memory.h"

// The console state record that conGetInfo fills (11 bytes, window coordinates 1-based).
struct TextInfo {
  std::uint8_t winLeft;
  std::uint8_t winTop;
  std::uint8_t winRight;
  std::uint8_t winBottom;
  std::uint8_t attribute;
  std::uint8_t normalAttribute;
  std::uint8_t currentMode;
  std::uint8_t screenHeight;
  std::uint8_t screenWidth;
  std::uint8_t curX;
  std::uint8_t curY;

  bool operator==(const TextInfo&) const = default;
};
static_assert(sizeof(TextInfo) == 11);

// The console's state. Statically zero: the first console operation runs conInit.
struct ConsoleState {
  bool initialised = false;
  std::uint8_t left = 0;  // the text window, 0-based screen coordinates, inclusive
  std::uint8_t top = 0;
  std::uint8_t right = 0;
  std::uint8_t bottom = 0;
  std::uint16_t rowBytes = 0;  // bytes per screen row (columns × 2)
  std::uint8_t column = 0;     // the console cursor, 0-based screen coordinates
  std::uint8_t row = 0;
  pc::FarPtr video{};                // the active page's first cell
  std::uint8_t attribute = 0;        // for output, clearing and scrolling
  std::uint8_t normalAttribute = 0;  // the attribute found at initialisation

  bool operator==(const ConsoleState&) const = default;
};
extern ConsoleState console;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void consoleReset();
bool consoleAtStart();

void conInit();
int conPutChar(int c);
void conPuts(const char* text);
int conPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void conSetAttr(int attribute);
void conSetFore(int colour);
void conSetBack(int colour);
void conWindow(int left, int top, int right, int bottom);
void conClear();
void conGoto(int x, int y);
int conWhereX();
int conWhereY();
void conGetInfo(TextInfo* info);
void conSaveRect(int left, int top, int right, int bottom, void* buffer);
void conRestoreRect(int left, int top, int right, int bottom, const void* buffer);
void conSetMode(int mode);  // bits 0..7 a BIOS video mode, bit 8 the 8 × 8 font
void conInsertLine();
void conDeleteLine();
void conClearEol();
int conColumns();
int conRows();
pc::FarPtr conVideoPtr();
