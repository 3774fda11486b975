// The line editor: edits one fixed-length text field in place on the text screen and returns the
// key that ended the edit; beside it the global insert/overwrite mode, shared by every field, and
// the small indicator that can show that mode on the screen.
//
// The field starts at the text cursor's cell and is as wide as the columns from there to the right
// edge of the current text window; a longer field wraps onto the next rows at the start column.
// While the edit runs, the buffer holds exactly maxLength characters (the text padded with blanks);
// on return it holds the final text without trailing blanks. An entry text longer than the field
// is edited in its first maxLength characters; it comes back whole after Esc, and after any other
// ending when those characters were left as they were.
#pragma once

// The editor's global settings; they live for the whole run and are shared by every field.
struct LineEditorState {
  int insertMode = 1;        // nonzero: typed characters are inserted; zero: they overwrite
  int indicatorEnabled = 1;  // the mode indicator may be drawn
  int indicatorColumn = 0;   // absolute screen cell of its first character; 0: not placed
  int indicatorRow = 0;
  int indicatorAttribute = -1;  // negative: the attribute current when it is drawn

  bool operator==(const LineEditorState&) const = default;
};
extern LineEditorState lineEditor;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void lineEditorReset();
bool lineEditorAtStart();

// The most characters of entry text the editor keeps aside for Esc.
inline constexpr int kEditEntryTextLimit = 299;

// Edits text (a buffer of at least maxLength + 1 bytes) in the given attribute. exitOnEdge: a
// cursor key that cannot move inside the field, and every extended key the editor does not
// handle, ends the edit (forms); otherwise such keys are ignored. exitKeyCount n (0..10): F1..Fn
// end the edit. Returns the ending key: 13 Enter (also after a character typed into the last
// position), 27 Esc (the entry text is given back), -72 or -80 leaving the field under exitOnEdge,
// another extended key, or 0 when the field does not fit in the window (nothing drawn or changed).
int editText(char* text, int maxLength, int attribute, int exitOnEdge, int exitKeyCount);

// The insert mode: nonzero inserts typed characters, zero overwrites. Starts as insert.
int getInsertMode();
void setInsertMode(int on);  // stores the mode; draws nothing

// Draws "Innsett" or "Erstatt" at the indicator's cell, when the indicator is enabled and placed.
void showModeIndicator();
void enableModeIndicator(int on);
void placeModeIndicator(int column, int row);   // absolute screen cell, 1-based; 0 = not placed
void setModeIndicatorAttribute(int attribute);  // negative: the attribute current when drawn
