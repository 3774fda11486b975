// Typed fields: the number fields that edit a variable through the line editor, the yes/no and
// man/woman choice fields, the one-key questions, and the attributes fields are drawn in.
//
// Every edit operation is entered with the text cursor on the field's first cell and leaves it
// there, and returns the key that ended the edit: 13 confirms, 27 cancels and leaves the variable
// as it was, other keys as the line editor gives them. exitOnEdge and exitKeyCount are passed on
// as for editText. A result of 0 means the field could not be edited (it does not fit in the
// window, or its width is outside what its text holds): nothing was drawn or changed.
#pragma once

#include <cstdint>

enum FieldType {
  FieldText = 1,    // char buffer of at least width + 1 bytes
  FieldInt = 2,     // std::int16_t
  FieldFloat = 3,   // float
  FieldSex = 4,     // int flag: nonzero man, zero woman
  FieldYesNo = 5,   // int flag: nonzero yes, zero no
  FieldLong = 6,    // std::int32_t
  FieldCustom = 7,  // whatever the form's custom handlers take
  FieldDouble = 8,  // double
};

// The most characters of the texts the number fields are formatted and edited in. A field's width
// must lie within 1 and its limit. A value that needs more cells than the field's width is shown
// as a row of '*' over the field; confirming that row unchanged keeps the value.
inline constexpr int kNumberTextLength = 19;  // int, long and float fields
inline constexpr int kDoubleTextLength = 41;  // double field

// Number fields: the value right-aligned in width cells ("%*d", "%*ld", "%*.2f"), edited as text,
// converted as atol or atof does unless the edit ended with Esc (editInt keeps the low 16 bits,
// editFloat rounds to float), and written again in the caller's attribute.
int editInt(std::int16_t* value, int width, int attribute, int exitOnEdge, int exitKeyCount);
int editLong(std::int32_t* value, int width, int attribute, int exitOnEdge, int exitKeyCount);
int editFloat(float* value, int width, int attribute, int exitOnEdge, int exitKeyCount);
int editDouble(double* value, int width, int attribute, int exitOnEdge, int exitKeyCount);

// Choice fields: J or N (M or K) sets the flag and gives 13, Enter keeps it and gives 13, Esc keeps
// it and gives 27. The field shows "Ja " / "Nei" ("Mann  " / "Kvinne").
int editYesNo(int* flag, int attribute, int exitOnEdge, int exitKeyCount);
int editSex(int* flag, int attribute, int exitOnEdge, int exitKeyCount);

// The choice key loops: wait for J, N (M, K), Enter (which gives currentChoice), Esc, F1..Fn, or
// under exitOnEdge any extended key; letters in either case. Return the key.
int chooseYesNo(int exitOnEdge, int exitKeyCount, int currentChoice);
int chooseSex(int exitOnEdge, int exitKeyCount, int currentChoice);

// One-key questions behind a prompt: wait for J or N (M or K) in either case, Esc, F1..Fn, or
// under exitOnEdge any extended key or Enter. J and N write "Ja " / "Nei" at the cursor.
int askYesNo(int exitOnEdge, int exitKeyCount);
int askSex(int exitOnEdge, int exitKeyCount);

// 7 (light grey on black) when the current attribute has a background colour, else 112.
int fieldAttribute();
// The current attribute with the highlight switched on; changes nothing.
int reverseAttribute();

// Write the value at the cursor as "%*.2f" with the width, as a form shows float and double fields.
void showFloat(float* value, int width);
void showDouble(double* value, int width);
