// The form's module state: the one form table, the custom field handlers and the redisplay flag.
#pragma once

#include "forms/form.h"

struct FormState {
  FormField fields[kFormTableSize] = {};  // record `count` has type 0 (or -1 once emptied)
  int count = 0;
  CustomEditHandler customEdit = nullptr;
  CustomShowHandler customShow = nullptr;
  int redisplay = 1;
};

extern FormState formState;

// True when record index is one of the table's fields (a record before the end with a type above 0).
bool isFormField(int index);

// Puts the cursor on the field's first cell; false when that cell lies outside the current text
// window, so that the field can be neither shown nor edited.
bool goToFieldCell(const FormField& field);
