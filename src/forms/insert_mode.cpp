// The global insert/overwrite mode and its indicator.
#include <algorithm>

#include "forms/line_editor.h"
#include "platform/cp865.h"
#include "screen/screen.h"

namespace {

// Both words are seven letters long, so each covers the other fully.
inline constexpr int kIndicatorLength = 7;

}  // namespace

LineEditorState lineEditor;

void lineEditorReset() { lineEditor = LineEditorState{}; }
bool lineEditorAtStart() { return lineEditor == LineEditorState{}; }

int getInsertMode() { return lineEditor.insertMode; }

void setInsertMode(int on) { lineEditor.insertMode = on; }

void enableModeIndicator(int on) { lineEditor.indicatorEnabled = on; }

void placeModeIndicator(int column, int row) {
  lineEditor.indicatorColumn = column;
  lineEditor.indicatorRow = row;
}

void setModeIndicatorAttribute(int attribute) { lineEditor.indicatorAttribute = attribute; }

// The word goes straight into the screen's cells, so the text window, cursor and attribute of
// whatever is being edited stay as they are. It is kept on its own row: letters that would fall
// beyond the right edge of the screen are left out rather than wrapped, and nothing is drawn on a
// row below the screen.
void showModeIndicator() {
  const LineEditorState& s = lineEditor;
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
