// Cell-by-cell output into the current text window for the form input.
#include "forms/field_output.h"

#include <cstring>

#include "screen/console.h"
#include "screen/screen.h"

namespace {

// The current text window and the cursor's cell in it (0-based, relative to the window).
struct WindowCursor {
  int left = 0, top = 0;      // the window's top-left cell, 1-based screen coordinates
  int width = 0, height = 0;  // the window's size in cells
  int column = 0, row = 0;    // the cursor within the window
};

bool readWindowCursor(WindowCursor& place) {
  TextInfo info{};
  conGetInfo(&info);
  place.left = info.winLeft;
  place.top = info.winTop;
  place.width = info.winRight - info.winLeft + 1;
  place.height = info.winBottom - info.winTop + 1;
  place.column = info.curX - 1;
  place.row = info.curY - 1;
  return place.width > 0 && place.height > 0 && place.column >= 0 && place.column < place.width &&
         place.row >= 0 && place.row < place.height;
}

// Puts count cells, each byte given by byteAt(i), from the cursor.
template <class ByteAt>
void putCells(int count, ByteAt byteAt) {
  WindowCursor place;
  if (count <= 0 || !readWindowCursor(place)) return;
  scrVideoBase();
  const int attribute = scrAttr();
  const int lastCell = place.width * place.height - 1;
  int cell = place.row * place.width + place.column;
  for (int i = 0; i < count && cell <= lastCell; ++i, ++cell) {
    scrPutCell(place.left + cell % place.width, place.top + cell / place.width,
               static_cast<unsigned char>(byteAt(i)), attribute);
  }
  if (cell > lastCell) cell = lastCell;
  conGoto(cell % place.width + 1, cell / place.width + 1);
}

}  // namespace

void fieldPut(const char* text, int count) {
  putCells(count, [text](int i) { return text[i]; });
}

void fieldPutText(const char* text) { fieldPut(text, static_cast<int>(std::strlen(text))); }

void fieldPutBlanks(int count) {
  putCells(count, [](int) { return ' '; });
}
