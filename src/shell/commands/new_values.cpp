#include "shell/commands/new_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forms/colour_scheme.h"
#include "forms/form.h"
#include "forms/line_editor.h"
#include "picture/picture.h"
#include "platform/cp865.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/window.h"
#include "shell/commands/reset_command.h"
#include "shell/commands/save_load.h"
#include "shell/status_screen.h"

namespace {

constexpr int kRealTextSize = 42;
constexpr int kLimitWidth = 4;
constexpr int kEdgeWidth = 20;

// The dialog's working copies: nothing of the picture changes unless the dialog is confirmed with
// a value that differs.
struct NewValues {
  std::int16_t maxIter;
  double xMin, xMax, yMin, yMax;
};

// Two edges are the same when they compare equal as doubles, or when they are the very same value
// (a NaN left as it was compares unequal to itself, yet nothing was changed).
bool sameEdge(double a, double b) {
  return a == b || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameAsPicture(const NewValues& v) {
  return v.maxIter == picture.maxIter && sameEdge(v.xMin, picture.xMin) &&
         sameEdge(v.xMax, picture.xMax) && sameEdge(v.yMin, picture.yMin) &&
         sameEdge(v.yMax, picture.yMax);
}

// A real field is edited in a text of at most 41 characters; a wider (or empty) field cannot be
// shown or edited, as with the number fields of the forms.
bool fieldWidthFits(int width) { return width >= 1 && width <= kRealTextSize - 1; }

// The edited text without its trailing blanks (the editor returns it that way).
void trimTrailingBlanks(char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

}  // namespace

void formatRealField(double value, int width, char* buffer) {
  // Sixteen significant digits where they fit; a value whose text would run past the field (an
  // exponent form, say) is shown with as many digits as the field has room for. A field too
  // narrow for even one digit shows stars, as the number fields of the forms do.
  const int cells = std::clamp(width, 1, kRealTextSize - 1);
  for (int digits = 16; digits >= 1; --digits) {
    const int needed = std::snprintf(buffer, kRealTextSize, "%*.*g", cells, digits, value);
    if (needed >= 0 && needed <= cells) return;
  }
  std::memset(buffer, '*', static_cast<std::size_t>(cells));
  buffer[cells] = '\0';
}

void showRealField(void* value, int width) {
  if (!fieldWidthFits(width)) return;
  const int x = conWhereX();
  const int y = conWhereY();
  char text[kRealTextSize];
  formatRealField(*static_cast<double*>(value), width, text);
  conPrintf("%s", text);
  conGoto(x, y);
}

int editRealField(void* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  if (!fieldWidthFits(width)) return 0;
  double* number = static_cast<double*>(value);
  const int x = conWhereX();
  const int y = conWhereY();
  char text[kRealTextSize];
  formatRealField(*number, width, text);
  char shown[kRealTextSize];
  std::memcpy(shown, text, sizeof text);
  trimTrailingBlanks(shown);

  const int key = editText(text, width, attribute, exitOnEdge, exitKeyCount);
  if (key == 0) return 0;  // the field does not fit in the window: nothing was shown
  // A field left with its text as shown keeps the exact stored value: the shown text has at most
  // 16 digits and need not read back as the same double.
  if (key != kKeyEsc && std::strcmp(text, shown) != 0) *number = std::atof(text);

  conGoto(x, y);
  showRealField(value, width);
  conGoto(x, y);
  return key;
}

void newValuesDialog() {
  if (!offerSave()) return;
  NewValues v = {picture.maxIter, picture.xMin, picture.xMax, picture.yMin, picture.yMax};

  winOpen(30, 4, 71, 16, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr,
          " NYE VERDIER "_cp, 2);
  conGoto(2, 2);
  conPuts("Maks iterasjoner:"_cp);
  conGoto(2, 4);
  conPuts("X-koordinater"_cp);
  conGoto(13, 5);
  conPuts("Fra  :"_cp);
  conGoto(13, 6);
  conPuts("Til  :"_cp);
  conGoto(2, 8);
  conPuts("Y-koordinater"_cp);
  conGoto(13, 9);
  conPuts("Fra  :"_cp);
  conGoto(13, 10);
  conPuts("Til  :"_cp);

  setCustomFieldHandlers(editRealField, showRealField);
  addField(20, 2, ModeEdit, &v.maxIter, FieldInt, kLimitWidth);
  addField(20, 5, ModeEdit, &v.xMin, FieldCustom, kEdgeWidth);
  addField(20, 6, ModeEdit, &v.xMax, FieldCustom, kEdgeWidth);
  addField(20, 9, ModeEdit, &v.yMin, FieldCustom, kEdgeWidth);
  addField(20, 10, ModeEdit, &v.yMax, FieldCustom, kEdgeWidth);
  const int key = runForm(0);
  winClose();

  if (key == kKeyEsc) return;
  if (sameAsPicture(v)) return;
  resetCommand();
  picture.maxIter = v.maxIter;
  picture.xMin = v.xMin;
  picture.xMax = v.xMax;
  picture.yMin = v.yMin;
  picture.yMax = v.yMax;
  showStatus();
}
