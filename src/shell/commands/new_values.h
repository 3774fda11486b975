// The new-values dialog: a form for a new iteration limit and coordinate window, with its own
// field type for real numbers.
#pragma once

void newValuesDialog();

// The real-number field's display and edit handlers (the form's custom field type). The value is
// a double; the field is `width` cells wide (1..41; a field outside that is neither shown nor
// edited, and the edit handler returns 0). Leaving a field with its text as shown keeps the exact
// value, whether or not that text reads back as the same double.
void showRealField(void* value, int width);
int editRealField(void* value, int width, int attribute, int exitOnEdge, int exitKeyCount);

// The text a real field shows for a value: right-aligned in width cells (1..41) with up to 16
// significant digits, fewer when the value would not fit otherwise, and width stars when not
// even one digit fits. buffer holds at least 42 bytes.
void formatRealField(double value, int width, char* buffer);
