// The selection grid.
#include "forms/selection_grid.h"

#include <cstddef>
#include <cstdio>

#include "forms/field_output.h"
#include "platform/program_view.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

// One choice: the items, the grid geometry and the highlight.
struct GridState {
  const char* items = nullptr;
  int count = 0;       // the items that can be chosen; 0 when nothing can be
  int itemWidth = 0;   // bytes per record and columns per cell
  int rows = 0;        // the inside height
  int columns = 0;     // (inside width - 1) div itemWidth
  int top = 0;         // index of the item in the top-left cell, a multiple of columns
  int hr = 0, hc = 0;  // the highlighted cell
};

int selectedIndex(const GridState& g) { return g.top + g.columns * g.hr + g.hc; }

// A blank, then the item's text left-aligned and filled or cut to itemWidth - 1 characters; a
// cell behind the last item is blank.
void drawCell(const GridState& g, int row, int column) {
  const int index = g.top + g.columns * row + column;
  const char* text = "";
  if (index < g.count) text = g.items + static_cast<std::size_t>(index) * g.itemWidth;
  char cell[400];
  const int shown = g.itemWidth - 1;
  const int length = std::snprintf(cell, sizeof cell, " %-*.*s", shown, shown, text);
  conGoto(column * g.itemWidth + 1, row + 1);
  fieldPut(cell,
           length < static_cast<int>(sizeof cell) ? length : static_cast<int>(sizeof cell) - 1);
}

void drawGrid(const GridState& g) {
  for (int row = 0; row < g.rows; ++row) {
    for (int column = 0; column < g.columns; ++column) drawCell(g, row, column);
  }
}

// The footer goes on the bottom frame line, from one column right of the inside's left edge to the
// inside's right edge, cut to that width.
void drawFooter(const TextInfo& inside, const char* footer, int frameAttribute, int textAttribute) {
  conWindow(inside.winLeft + 1, inside.winBottom + 1, inside.winRight, inside.winBottom + 1);
  conSetAttr(frameAttribute);
  if (footer != nullptr) fieldPutText(footer);
  conSetAttr(textAttribute);
  conWindow(inside.winLeft, inside.winTop, inside.winRight, inside.winBottom);
}

// Up: one row of items back; the grid moves back by a row when the highlight leaves its top.
void moveUp(GridState& g, int s) {
  if (s - g.columns < 0) return;
  if (--g.hr == -1) {
    g.hr = 0;
    g.top -= g.columns;
  }
}

// Down: one row on, only when an item lies directly below; the grid moves on by a row at the
// bottom.
void moveDown(GridState& g, int s) {
  if (s + g.columns >= g.count) return;
  if (++g.hr == g.rows) {
    g.hr = g.rows - 1;
    g.top += g.columns;
  }
}

// Left from the first column goes to the last cell of the row above.
void moveLeft(GridState& g, int s) {
  if (s <= 0) return;
  if (--g.hc == -1) {
    g.hc = g.columns - 1;
    moveUp(g, selectedIndex(g));
  }
}

// Right from the last column goes to the first cell of the row below; never past the last item.
void moveRight(GridState& g, int s) {
  if (s + 1 >= g.count) return;
  if (++g.hc == g.columns) {
    g.hc = 0;
    moveDown(g, selectedIndex(g));
  }
}

// The grid that waits for a key, for the program's read-only view: its grid, the inside of its
// window and how deep that window lies.
struct LiveGrid {
  const GridState* grid = nullptr;
  TextInfo inside{};
  int windowDepth = -1;

  bool operator==(const LiveGrid&) const = default;
};
LiveGrid liveGrid;

// Keeps the waiting grid for the program's view for the key loop's lifetime, also when the run
// ends inside it.
class LiveGridScope {
 public:
  LiveGridScope(const GridState& grid, const TextInfo& inside) {
    liveGrid = {&grid, inside, windows.winDepth};
  }
  ~LiveGridScope() { liveGrid = {}; }
  LiveGridScope(const LiveGridScope&) = delete;
  LiveGridScope& operator=(const LiveGridScope&) = delete;
};

}  // namespace

bool describeSelectionGrid(pc::ChoiceView& view) {
  const GridState* g = liveGrid.grid;
  if (!g || g->count == 0 || liveGrid.windowDepth != windows.winDepth) return false;
  view.left = liveGrid.inside.winLeft;
  view.top = liveGrid.inside.winTop;
  view.cellWidth = g->itemWidth;
  view.columns = g->columns;
  view.rows = g->rows;
  view.first = g->top;
  view.count = g->count;
  view.selected = selectedIndex(*g);
  view.letters = {};
  return true;
}

void liveGridReset() { liveGrid = LiveGrid{}; }
bool liveGridAtStart() { return liveGrid == LiveGrid{}; }

int chooseItem(const char* items, int count, int itemWidth, int left, int top, int right,
               int bottom, int textAttribute, int frameAttribute, int highlightAttribute,
               const char* title, const char* footer, int* selected) {
  int ignored = 0;
  if (selected == nullptr) selected = &ignored;
  *selected = -1;
  if (!winOpen(left, top, right, bottom, textAttribute, frameAttribute, title ? title : "", 1)) {
    return kKeyEsc;
  }
  scrCursorOff();
  TextInfo inside{};
  conGetInfo(&inside);
  drawFooter(inside, footer, frameAttribute, textAttribute);

  GridState g;
  g.items = items;
  g.itemWidth = itemWidth;
  g.rows = inside.winBottom - inside.winTop + 1;
  g.columns = itemWidth >= 1 ? (inside.winRight - inside.winLeft) / itemWidth : 0;
  const bool cellsFit = g.rows >= 1 && g.columns >= 1;
  g.count = items != nullptr && cellsFit && count > 0 ? count : 0;

  int drawnTop = -1;
  int key = 0;
  {
    const LiveGridScope live(g, inside);
    for (;;) {
      conSetAttr(textAttribute);
      if (g.top != drawnTop) {
        drawGrid(g);
        drawnTop = g.top;
      }
      const int s = selectedIndex(g);
      if (g.count > 0) {
        *selected = s;
        conSetAttr(highlightAttribute);
        drawCell(g, g.hr, g.hc);
        conSetAttr(textAttribute);
      }

      key = kbdGetKey();
      conSetAttr(textAttribute);
      if (g.count > 0) drawCell(g, g.hr, g.hc);

      if (key == kKeyEnter || key == kKeyEsc) break;
      if (g.count == 0) continue;
      switch (key) {
        case kKeyUp: moveUp(g, s); break;
        case kKeyDown: moveDown(g, s); break;
        case kKeyLeft: moveLeft(g, s); break;
        case kKeyRight: moveRight(g, s); break;
        default: break;
      }
    }
  }

  winClose();
  return g.count > 0 ? key : kKeyEsc;
}
