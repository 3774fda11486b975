// The global insert/overwrite mode and its indicator.
#include <algorithm>

#include "forms/line_editor.h"
#include "platform/cp865.h"
#include "screen/screen.h"

namespace {

struct InsertModeState {
  int insertMode = 1;           // nonzero: typed characters are inserted
  int indicatorEnabled = 1;     // the indicator may be drawn
  int indicatorColumn = 0;      // absolute screen cell of its first character; 0: not placed
  int indicatorRow = 0;
  int indicatorAttribute = -1;  // negative: the attribute current when it is drawn
};

InsertModeState modeState;

// Both words are seven letters long, so each covers the other fully.
inline constexpr int kIndicatorLength = 7;

}  // namespace

int getInsertMode() { return modeState.insertMode; }

void setInsertMode(int on) { modeState.insertMode = on; }

void enableModeIndicator(int on) { modeState.indicatorEnabled = on; }

void placeModeIndicator(int column, int row) {
  modeState.indicatorColumn = column;
  modeState.indicatorRow = row;
}

void setModeIndicatorAttribute(int attribute) { modeState.indicatorAttribute = attribute; }

// The word goes straight into the screen's cells, so the text window, cursor and attribute of
// whatever is being edited stay as they are. It is kept on its own row: letters that would fall
// beyond the right edge of the screen are left out rather than wrapped, and nothing is drawn on a
// row below the screen.
void showModeIndicator() {
  const InsertModeState& s = modeState;
  if (!s.indicatorEnabled || s.indicatorColumn < 1 || s.indicatorRow < 1) return;
  if (s.indicatorRow > scrRows()) return;
  const char* word = s.insertMode ? "Innsett"_cp : "Erstatt"_cp;
  const int attribute = s.indicatorAttribute >= 0 ? s.indicatorAttribute : scrAttr();
  scrVideoBase();
  const int letters = std::min(kIndicatorLength, scrColumns() - s.indicatorColumn + 1);
  for (int i = 0; i < letters; ++i) {
    scrPutCell(s.indicatorColumn + i, s.indicatorRow, static_cast<unsigned char>(word[i]),
               attribute & 0xFF);
  }
}
