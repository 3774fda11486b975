// Helpers over the records of the form table, shared by the table and the walk through it.
#pragma once

#include "forms/form.h"

// True when record index is one of the table's fields (a record before the end with a type above
// 0).
bool isFormField(int index);

// Puts the cursor on the field's first cell; false when that cell lies outside the current text
// window, so that the field can be neither shown nor edited.
bool goToFieldCell(const FormField& field);
