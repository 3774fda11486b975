// The number fields: int, long, float and double variables edited as text through the line editor.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "forms/field_output.h"
#include "forms/fields.h"
#include "forms/line_editor.h"
#include "forms/number_text.h"
#include "screen/console.h"
#include "screen/keyboard.h"

namespace {

enum class NumberKind { Int, Long, Float, Double };

// One number field: the variable, its kind and the field's width.
struct NumberField {
  NumberKind kind;
  void* value;
  int width;
};

int textLimit(NumberKind kind) {
  return kind == NumberKind::Double ? kDoubleTextLength : kNumberTextLength;
}

// The variable's text: "%*d" and "%*ld" for the integers, "%*.2f" for the reals (a float is
// widened to double first).
NumberText formatValue(const NumberField& f, char* text) {
  const int limit = textLimit(f.kind);
  switch (f.kind) {
    case NumberKind::Int:
      return formatIntegerText(text, limit, f.width, *static_cast<std::int16_t*>(f.value));
    case NumberKind::Long:
      return formatIntegerText(text, limit, f.width, *static_cast<std::int32_t*>(f.value));
    case NumberKind::Float:
      return formatRealText(text, limit, f.width, *static_cast<float*>(f.value));
    case NumberKind::Double:
      return formatRealText(text, limit, f.width, *static_cast<double*>(f.value));
  }
  return NumberText::Refused;
}

// A double rounded to float; a magnitude beyond the float range becomes an infinity, as the
// rounding of a real to single precision gives it.
float roundToFloat(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    return value < 0 ? -HUGE_VALF : HUGE_VALF;
  }
  return static_cast<float>(value);
}

// Converts the edited text as atol or atof reads it and stores it: no range check, no message.
// The integers keep their low 16 or 32 bits, read as two's complement.
void storeText(const NumberField& f, const char* text) {
  switch (f.kind) {
    case NumberKind::Int:
      *static_cast<std::int16_t*>(f.value) =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(std::atol(text)));
      break;
    case NumberKind::Long:
      *static_cast<std::int32_t*>(f.value) =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(std::atol(text)));
      break;
    case NumberKind::Float: *static_cast<float*>(f.value) = roundToFloat(std::atof(text)); break;
    case NumberKind::Double: *static_cast<double*>(f.value) = std::atof(text); break;
  }
}

int editNumber(const NumberField& f, int attribute, int exitOnEdge, int exitKeyCount) {
  if (f.value == nullptr) return 0;
  const int x = conWhereX();
  const int y = conWhereY();

  char text[kDoubleTextLength + 1];
  const NumberText entry = formatValue(f, text);
  if (entry == NumberText::Refused) return 0;
  char entryText[kDoubleTextLength + 1];
  std::strcpy(entryText, text);

  const int key = editText(text, f.width, attribute, exitOnEdge, exitKeyCount);
  if (key == 0) return 0;  // the field does not fit in the window: nothing was shown
  const bool tooWideKept = entry == NumberText::TooWide && std::strcmp(text, entryText) == 0;
  if (key != kKeyEsc && !tooWideKept) storeText(f, text);

  conGoto(x, y);
  formatValue(f, text);
  fieldPutText(text);
  conGoto(x, y);
  return key;
}

void showNumber(const NumberField& f) {
  if (f.value == nullptr) return;
  char text[kDoubleTextLength + 1];
  if (formatValue(f, text) != NumberText::Refused) fieldPutText(text);
}

}  // namespace

int editInt(std::int16_t* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  return editNumber({NumberKind::Int, value, width}, attribute, exitOnEdge, exitKeyCount);
}

int editLong(std::int32_t* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  return editNumber({NumberKind::Long, value, width}, attribute, exitOnEdge, exitKeyCount);
}

int editFloat(float* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  return editNumber({NumberKind::Float, value, width}, attribute, exitOnEdge, exitKeyCount);
}

int editDouble(double* value, int width, int attribute, int exitOnEdge, int exitKeyCount) {
  return editNumber({NumberKind::Double, value, width}, attribute, exitOnEdge, exitKeyCount);
}

void showFloat(float* value, int width) { showNumber({NumberKind::Float, value, width}); }

// The double is shown through the same 41-character text it is edited in, so that every width
// the double field accepts is also shown whole.
void showDouble(double* value, int width) { showNumber({NumberKind::Double, value, width}); }

void showIntValue(std::int16_t* value, int width) { showNumber({NumberKind::Int, value, width}); }

void showLongValue(std::int32_t* value, int width) { showNumber({NumberKind::Long, value, width}); }
