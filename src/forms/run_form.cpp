// The form's walk through its fields.
#include "forms/form_records.h"
#include "forms/line_editor.h"
#include "screen/keyboard.h"

namespace {

// Shows the table's fields: all of them, or only those whose mode is above ModeShow.
void showFields(bool aboveShowOnly) {
  for (int i = 0; isFormField(i); ++i) {
    if (!aboveShowOnly || formState.fields[i].mode > ModeShow) showField(i);
  }
}

// Edits one field by its type, in the field attribute, leaving it on the field's edges and
// extended keys. 0: the field could not be edited (its cell is outside the window, it does not
// fit, its width is not one its type supports, or it is a custom field without an edit handler).
int editField(const FormField& field) {
  if (field.value == nullptr || !goToFieldCell(field)) return 0;
  const int attribute = fieldAttribute();
  switch (field.type) {
    case FieldText: return editText(static_cast<char*>(field.value), field.width, attribute, 1, 0);
    case FieldInt:
      return editInt(static_cast<std::int16_t*>(field.value), field.width, attribute, 1, 0);
    case FieldLong:
      return editLong(static_cast<std::int32_t*>(field.value), field.width, attribute, 1, 0);
    case FieldFloat:
      return editFloat(static_cast<float*>(field.value), field.width, attribute, 1, 0);
    case FieldDouble:
      return editDouble(static_cast<double*>(field.value), field.width, attribute, 1, 0);
    case FieldYesNo: return editYesNo(static_cast<int*>(field.value), attribute, 1, 0);
    case FieldSex: return editSex(static_cast<int*>(field.value), attribute, 1, 0);
    case FieldCustom:
      if (formState.customEdit == nullptr) return 0;
      return formState.customEdit(field.value, field.width, attribute, 1, 0);
    default: return 0;
  }
}

}  // namespace

int runForm(int start) {
  showFields(false);
  int current = start;
  int result = 0;
  bool ended = false;

  while (!ended && isFormField(current)) {
    if (formState.redisplay) showFields(true);

    // Skip forward to the next field that is edited.
    while (isFormField(current) && formState.fields[current].mode != ModeEdit) ++current;
    if (!isFormField(current)) break;

    result = editField(formState.fields[current]);
    switch (result) {
      case kKeyPgUp: current = 0; break;
      case kKeyPgDn:
      case kKeyEsc: ended = true; break;
      case kKeyDown:
      case kKeyEnter:
      case 0:  // a field that cannot be edited is passed over, so the form never waits on it
        ++current;
        break;
      case kKeyUp:
        if (current > 0) {
          do {
            --current;
          } while (current > 0 && formState.fields[current].mode == ModeShow);
        }
        break;
      default: break;  // the same field is edited again
    }
  }

  clearForm();
  return result;
}
