// The selection grid: picks one item of a list of fixed-width texts in a framed window, laid out
// in columns and rows, with a highlight moved by the cursor keys and scrolling by whole rows.
#pragma once

#include "platform/program_view.h"

// items: count records of itemWidth bytes, one after another; each holds a text that ends at its
// first zero or after itemWidth - 1 characters. The window (left, top)-(right, bottom) is framed
// with single lines in frameAttribute, titled, with the footer on its bottom line; items show in
// textAttribute, the highlighted one in highlightAttribute. Returns 13 (Enter) with *selected the
// chosen item's index, or 27 (Esc). When nothing can be chosen (no items, no room for one cell, or
// the window cannot be opened) the result is 27 and *selected is -1.
int chooseItem(const char* items, int count, int itemWidth, int left, int top, int right,
               int bottom, int textAttribute, int frameAttribute, int highlightAttribute,
               const char* title, const char* footer, int* selected);

// The waiting grid, for the program's read-only view (platform/program_view.h): fills `view` and
// returns true while a grid waits for a key and its window is the top one.
bool describeSelectionGrid(pc::ChoiceView& view);

// The waiting grid's record: set only while a grid waits for a key (cleared also when the run ends
// inside it). Puts it back to its start-up value (resetProgram does it for every record); whether
// it holds that value.
void liveGridReset();
bool liveGridAtStart();
