// The line editor: one fixed-length text field edited in place.
#include "forms/line_editor.h"

#include <cstring>

#include "forms/field_output.h"
#include "forms/key_rules.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

// The state of one edit.
struct EditState {
  char* text = nullptr;
  int maxLength = 0;
  int exitOnEdge = 0;
  int exitKeyCount = 0;
  int attribute = 0;

  int position = 0;   // p, the cursor position, 0 .. maxLength - 1
  int length = 0;     // L, the positions in use; L .. maxLength - 1 hold filler blanks
  int lineWidth = 0;  // W, the columns from the start cell to the window's right edge

  // The field rectangle, absolute 1-based screen coordinates.
  int fieldLeft = 0, fieldTop = 0, fieldRight = 0, fieldBottom = 0;

  char entryText[kEditEntryTextLimit + 1] = {};
  int entryLength = 0;

  // What the caller had: text window, attribute, cursor cell and cursor visibility.
  TextInfo caller{};
  int cursorWasVisible = 0;
};

// How the key loop goes on after a key.
enum class Step { Continue, End };

// --- entry
// ----------------------------------------------------------------------------------------

// Computes W and checks that ceil(maxLength / W) rows are left between the start cell and the
// bottom of the caller's window. The start cell must lie inside that window.
bool measureField(EditState& e) {
  const TextInfo& c = e.caller;
  if (e.maxLength < 1 || c.curX < 1 || c.curY < 1) return false;
  e.fieldLeft = c.winLeft + c.curX - 1;
  e.fieldTop = c.winTop + c.curY - 1;
  e.fieldRight = c.winRight;
  e.fieldBottom = c.winBottom;
  e.lineWidth = e.fieldRight - e.fieldLeft + 1;
  const int rowsAvailable = e.fieldBottom - e.fieldTop + 1;
  if (e.lineWidth < 1 || rowsAvailable < 1) return false;
  const int rowsNeeded = (e.maxLength + e.lineWidth - 1) / e.lineWidth;
  return rowsNeeded <= rowsAvailable;
}

// Sets the entry text aside for Esc, then lays the buffer out as maxLength characters: a shorter
// text is padded with blanks, a longer one is cut to the field, so that what the field shows is
// exactly what the buffer holds while the edit runs. An entry text beyond the editor's limit is
// first cut to it.
void takeEntryText(EditState& e) {
  std::size_t entryLength = strnlen(e.text, kEditEntryTextLimit + 1);
  if (entryLength > static_cast<std::size_t>(kEditEntryTextLimit)) {
    entryLength = kEditEntryTextLimit;
    e.text[entryLength] = '\0';
  }
  std::memcpy(e.entryText, e.text, entryLength + 1);
  e.entryLength = static_cast<int>(entryLength);

  const std::size_t fieldLength = static_cast<std::size_t>(e.maxLength);
  e.length = static_cast<int>(entryLength < fieldLength ? entryLength : fieldLength);
  std::memset(e.text + e.length, ' ', fieldLength - static_cast<std::size_t>(e.length));
  e.text[fieldLength] = '\0';
}

// --- cursor and drawing
// -----------------------------------------------------------------------------

// Position p is shown at column (p mod W) + 1 and row (p div W) + 1 of the field rectangle.
void goToPosition(const EditState& e, int position) {
  conGoto(position % e.lineWidth + 1, position / e.lineWidth + 1);
}

// Writes positions p .. maxLength - 1 from p's cell, then puts the cursor back on p.
void redrawFromCursor(const EditState& e) {
  fieldPut(e.text + e.position, e.maxLength - e.position);
  goToPosition(e, e.position);
}

// Moves by d positions when p + d lies inside the field; false when the move is refused.
bool moveBy(EditState& e, int d) {
  const int target = e.position + d;
  if (target < 0 || target > e.maxLength - 1) return false;
  e.position = target;
  goToPosition(e, e.position);
  return true;
}

// Makes the field rectangle the text window again, with the field's attribute and the cursor on
// p, in case a hotkey that ran during the key read left the console elsewhere.
void resumeField(const EditState& e) {
  conWindow(e.fieldLeft, e.fieldTop, e.fieldRight, e.fieldBottom);
  conSetAttr(e.attribute);
  goToPosition(e, e.position);
}

// --- editing
// ----------------------------------------------------------------------------------------

// The characters at p + 1 .. L - 1 move one position left, L - 1 becomes a blank, L shrinks.
void deleteAtCursor(EditState& e) {
  if (e.position >= e.length) return;
  const int p = e.position;
  std::memmove(e.text + p, e.text + p + 1, static_cast<std::size_t>(e.length - 1 - p));
  e.text[e.length - 1] = ' ';
  --e.length;
  redrawFromCursor(e);
}

void clearField(EditState& e) {
  std::memset(e.text, ' ', static_cast<std::size_t>(e.maxLength));
  e.length = 0;
  e.position = 0;
  goToPosition(e, 0);
  redrawFromCursor(e);
}

// Stores a typed character at p (inserting or overwriting) and moves on; a character typed into
// the last position ends the edit as Enter does.
Step typeCharacter(EditState& e, int& key) {
  const int p = e.position;
  if (getInsertMode()) {
    std::memmove(e.text + p + 1, e.text + p, static_cast<std::size_t>(e.maxLength - 1 - p));
    if (e.length < e.maxLength) ++e.length;
  }
  e.text[p] = static_cast<char>(key & 0xFF);
  if (p >= e.length) e.length = p + 1;
  redrawFromCursor(e);
  if (p == e.maxLength - 1) {
    key = kKeyEnter;
    return Step::End;
  }
  moveBy(e, 1);
  return Step::Continue;
}

// A cursor key that cannot move: under exitOnEdge it ends the edit with the given key.
Step refusedMove(const EditState& e, int& key, int exitKey) {
  if (!e.exitOnEdge) return Step::Continue;
  key = exitKey;
  return Step::End;
}

Step actOnKey(EditState& e, int& key) {
  switch (key) {
    case kKeyEnter:
    case kKeyEsc: return Step::End;
    case kKeyLeft: return moveBy(e, -1) ? Step::Continue : refusedMove(e, key, kKeyUp);
    case kKeyRight: return moveBy(e, 1) ? Step::Continue : refusedMove(e, key, kKeyDown);
    case kKeyUp: return moveBy(e, -e.lineWidth) ? Step::Continue : refusedMove(e, key, kKeyUp);
    case kKeyDown: return moveBy(e, e.lineWidth) ? Step::Continue : refusedMove(e, key, kKeyDown);
    case kKeyHome: moveBy(e, -e.position); return Step::Continue;
    case kKeyEnd:
      // Behind the text, or on the last position when the text fills the field.
      moveBy(e, (e.length < e.maxLength ? e.length : e.maxLength - 1) - e.position);
      return Step::Continue;
    case kKeyIns:
      setInsertMode(!getInsertMode());
      showModeIndicator();
      return Step::Continue;
    case kKeyDel: deleteAtCursor(e); return Step::Continue;
    case kKeyBackspace:
      if (moveBy(e, -1)) deleteAtCursor(e);
      return Step::Continue;
    case kKeyCtrlY: clearField(e); return Step::Continue;
    default: break;
  }
  if (key < 0) {
    if (isExitFunctionKey(key, e.exitKeyCount) || e.exitOnEdge) return Step::End;
    return Step::Continue;
  }
  // A keystroke without character and scan code stores nothing: a zero byte would end the text
  // in the middle of the field.
  if ((key & 0xFF) == 0) return Step::Continue;
  return typeCharacter(e, key);
}

// --- exit
// -------------------------------------------------------------------------------------------

// True when the entry text was longer than the field and the field still shows its beginning:
// the part beyond the field was never seen, so it was never changed either.
bool longEntryUnchanged(const EditState& e) {
  return e.entryLength > e.maxLength &&
         std::memcmp(e.text, e.entryText, static_cast<std::size_t>(e.maxLength)) == 0;
}

// Shows the final text over the whole field in the caller's attribute, removes the trailing blanks
// and gives the caller back its window, cursor cell and cursor visibility. Esc gives back the entry
// text; so does any other ending of an edit that left a longer entry text's field unchanged, so
// that confirming such a text does not shorten it.
void leaveField(EditState& e, int key) {
  if (key == kKeyEsc || longEntryUnchanged(e)) std::strcpy(e.text, e.entryText);

  const std::size_t fieldLength = static_cast<std::size_t>(e.maxLength);
  const std::size_t textLength = std::strlen(e.text);
  if (textLength < fieldLength) {
    std::memset(e.text + textLength, ' ', fieldLength - textLength);
    e.text[fieldLength] = '\0';
  }
  e.position = 0;
  goToPosition(e, 0);
  conSetAttr(e.caller.attribute);
  fieldPut(e.text, e.maxLength);

  std::size_t end = std::strlen(e.text);
  while (end > 0 && e.text[end - 1] == ' ') --end;
  e.text[end] = '\0';

  conWindow(e.caller.winLeft, e.caller.winTop, e.caller.winRight, e.caller.winBottom);
  conGoto(e.caller.curX, e.caller.curY);
  if (e.cursorWasVisible) scrCursorOn();
}

}  // namespace

int editText(char* text, int maxLength, int attribute, int exitOnEdge, int exitKeyCount) {
  EditState e;
  e.text = text;
  e.maxLength = maxLength;
  e.attribute = attribute;
  e.exitOnEdge = exitOnEdge;
  e.exitKeyCount = exitKeyCount;

  conGetInfo(&e.caller);
  e.cursorWasVisible = scrCursorVisible();
  if (text == nullptr || !measureField(e)) return 0;
  takeEntryText(e);

  conWindow(e.fieldLeft, e.fieldTop, e.fieldRight, e.fieldBottom);
  conSetAttr(attribute);
  scrCursorOff();
  e.position = 0;
  redrawFromCursor(e);
  showModeIndicator();

  int key = 0;
  for (;;) {
    scrCursorOn();
    key = kbdGetKey();
    scrCursorOff();
    resumeField(e);
    if (actOnKey(e, key) == Step::End) break;
  }
  leaveField(e, key);
  return key;
}
