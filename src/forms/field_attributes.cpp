// The attributes fields are drawn in.
#include "forms/fields.h"
#include "screen/console.h"
#include "screen/screen.h"

// Light grey on black in a window with a coloured background, black on light grey in one with a
// black background.
int fieldAttribute() { return scrBack() != 0 ? 0x07 : 0x70; }

int reverseAttribute() {
  const int attribute = scrAttr();
  const int highlighted = scrHighlighted();
  scrSetHighlight(1);
  const int reversed = scrAttr();
  scrSetHighlight(highlighted);
  conSetAttr(attribute);
  return reversed;
}
