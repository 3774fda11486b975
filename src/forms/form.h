// Forms: one table of fields at fixed cells of the current text window, shown together and walked
// with the cursor keys, Enter, PgUp and PgDn. The table holds 100 records, so at most 99 fields
// (the record behind the last field always ends the table); every run of the form empties it.
#pragma once

#include "forms/fields.h"

inline constexpr int ModeShow = 1, ModeEdit = 2;

// One record of the form table.
struct FormField {
  int x, y;     // the field's first cell, 1-based, relative to the current text window
  int mode;     // ModeShow: shown, never edited; ModeEdit: shown and edited
  int type;     // a FieldType; 0 ends the table, -1 marks an emptied table
  int width;    // character positions: the editor's maxLength and the display width
  void* value;  // the caller's variable; it must stay valid until the form has run

  bool operator==(const FormField&) const = default;
};

inline constexpr int kFormTableSize = 100;
inline constexpr int kFormFieldLimit = kFormTableSize - 1;

// The handlers of FieldCustom. Both are entered with the cursor on the field's first cell; the edit
// handler returns the ending key as editInt does.
using CustomEditHandler = int (*)(void* value, int width, int attribute, int exitOnEdge,
                                  int exitKeyCount);
using CustomShowHandler = void (*)(void* value, int width);

// The form's module state: the one form table, the custom field handlers and the redisplay flag.
struct FormState {
  FormField fields[kFormTableSize] = {};  // record `count` has type 0 (or -1 once emptied)
  int count = 0;
  CustomEditHandler customEdit = nullptr;
  CustomShowHandler customShow = nullptr;
  int redisplay = 1;

  bool operator==(const FormState&) const = default;
};
extern FormState formState;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void formStateReset();
bool formStateAtStart();

// Shows field `index` of the table: width blanks at its cell, then its value as its type shows it.
// An index that is not a field of the table shows nothing.
void showField(int index);

// Empties the table.
void clearForm();

// Adds a field behind the last one: 0 added, 1 refused because the table already holds 99 fields.
int addField(int x, int y, int mode, void* value, int type, int width);

// Whether every edited field is shown again before each field is edited (on at start).
void setFormRedisplay(int on);

void setCustomFieldHandlers(CustomEditHandler edit, CustomShowHandler show);

// Shows every field, then edits the fields from record `start` on: Enter or Down to the next
// edited field, Up to the one before, PgUp to the first; PgDn, Esc, or Enter or Down on the last
// field end the form. Empties the table and returns the key that ended the form (0 when no field
// was edited).
int runForm(int start);
