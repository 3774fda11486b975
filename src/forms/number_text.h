// The texts of the number fields: a value formatted right-aligned in the field's width, bounded
// by the text the field is edited in.
#pragma once

#include <cstdint>

enum class NumberText {
  Refused,  // the width lies outside 1 .. the text's limit: the field cannot be shown or edited
  Fits,     // the value's text
  TooWide,  // the value needs more than width cells: the text is width '*' characters
};

// Formats value into text (room for limit characters and the terminating zero), with "%*ld" or
// "%*.2f" and the width as minimum width.
NumberText formatIntegerText(char* text, int limit, int width, long value);
NumberText formatRealText(char* text, int limit, int width, double value);

// Write an integer field's value at the cursor as the form shows it ("%*d", "%*ld" with the
// width); nothing when the width is outside what the field's text holds.
void showIntValue(std::int16_t* value, int width);
void showLongValue(std::int32_t* value, int width);
