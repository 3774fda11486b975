// The form table: adding fields, emptying it, and showing one field.
#include "forms/choice_words.h"
#include "forms/field_output.h"
#include "forms/form_records.h"
#include "forms/number_text.h"
#include "screen/console.h"

// Records fill the one global table from the front, and showField draws a record only after
// isFormField accepts its index and goToFieldCell has placed the cursor. The record at count has a
// type of 0 or below, so both the count and the type mark the end.
FormState formState;

void formStateReset() { formState = FormState{}; }
bool formStateAtStart() { return formState == FormState{}; }

bool isFormField(int index) {
  return index >= 0 && index < formState.count && formState.fields[index].type > 0;
}

bool goToFieldCell(const FormField& field) {
  TextInfo info{};
  conGetInfo(&info);
  // Window edges are inclusive: columns 10 to 20 give a width of 11, so x = 11 is the last column
  // accepted.
  const int width = info.winRight - info.winLeft + 1;
  const int height = info.winBottom - info.winTop + 1;
  if (field.x < 1 || field.y < 1 || field.x > width || field.y > height) return false;
  conGoto(field.x, field.y);
  return true;
}

void clearForm() {
  formState.count = 0;
  // Later records keep their old contents; the zero count hides them from isFormField.
  formState.fields[0].type = -1;
}

int addField(int x, int y, int mode, void* value, int type, int width) {
  FormState& f = formState;
  // The 99th field goes into record 98, which leaves record 99 for the end mark written below.
  if (f.count >= kFormFieldLimit) return 1;
  f.fields[f.count] = FormField{x, y, mode, type, width, value};
  ++f.count;
  f.fields[f.count].type = 0;
  return 0;
}

void setFormRedisplay(int on) { formState.redisplay = on; }

void setCustomFieldHandlers(CustomEditHandler edit, CustomShowHandler show) {
  formState.customEdit = edit;
  formState.customShow = show;
}

void showField(int index) {
  if (!isFormField(index)) return;
  const FormField& field = formState.fields[index];
  if (!goToFieldCell(field)) return;
  // Blanking wipes a longer earlier value but moves the cursor, so it must be set back before the
  // value is drawn.
  fieldPutBlanks(field.width);
  conGoto(field.x, field.y);
  if (field.value == nullptr) return;

  switch (field.type) {
    case FieldText: fieldPutText(static_cast<const char*>(field.value)); break;
    case FieldInt: showIntValue(static_cast<std::int16_t*>(field.value), field.width); break;
    case FieldLong: showLongValue(static_cast<std::int32_t*>(field.value), field.width); break;
    case FieldFloat: showFloat(static_cast<float*>(field.value), field.width); break;
    case FieldDouble: showDouble(static_cast<double*>(field.value), field.width); break;
    case FieldYesNo:
      fieldPutText(*static_cast<int*>(field.value) ? kYesNoChoice.yesWord : kYesNoChoice.noWord);
      break;
    case FieldSex:
      fieldPutText(*static_cast<int*>(field.value) ? kSexChoice.yesWord : kSexChoice.noWord);
      break;
    case FieldCustom:
      if (formState.customShow != nullptr) formState.customShow(field.value, field.width);
      break;
    default: break;
  }
}
