// Framed, titled, shadowed windows. Opening saves the cells the window and its shadow cover and
// the console state, grows the frame from the centre and leaves the console writing inside the
// window; closing puts everything back, so windows nest like a stack, ten deep.
#include "screen/window.h"

#include <algorithm>
#include <cstring>

#include "platform/bios_video.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/screen.h"

WindowState windows;

// Only the slots below winDepth own cells, so they are released before the assignment wipes the
// pointers; the assignment also turns explode and shadow back on.
void windowsReset() {
  for (int i = 0; i < windows.winDepth && i < kMaxWindows; ++i) rt::release(windows.stack[i].cells);
  windows = WindowState{};
}
// Compares the closed slots too: a window opened and closed leaves its coordinates in its slot, so
// this stays false until windowsReset.
bool windowsAtStart() { return windows == WindowState{}; }

namespace {

// Horizontal, vertical, top left, top right, bottom left, bottom right; single then double lines.
constexpr std::uint8_t boxChars[12] = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9,
                                       0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
// The order matches each half of boxChars, so the same index works for single lines and, six
// entries further on, for double lines.
enum BoxChar { kHorizontal, kVertical, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

constexpr std::uint8_t kShadowAttr = 0x07;
constexpr std::uint32_t kFirstPauseMs = 1;
constexpr std::uint32_t kFramePauseMs = 20;
constexpr int kMaxSteps = 6;

// A cell of the page at a 1-based screen position, through the cell pointer.
pc::FarPtr frameCell(int x, int y, int columns) {
  // Two bytes a cell, row by row: on 80 columns, x 3 and y 2 give (80 + 2) * 2 = 164.
  return windows.cellPointer + static_cast<std::uint32_t>(((y - 1) * columns + (x - 1)) * 2);
}

void putFrameCell(int x, int y, int columns, std::uint8_t c, int attribute) {
  // The word is stored low byte first, so the character lands at the even address and the
  // attribute after it.
  pc::writeWord(frameCell(x, y, columns), static_cast<std::uint16_t>((attribute & 0xFF) << 8 | c));
}

void shadeCell(int x, int y, int columns) {
  pc::writeByte(frameCell(x, y, columns) + 1, kShadowAttr);
}

}  // namespace

// Draws through windows.cellPointer, which winOpen sets beforehand, and saves nothing itself. The
// coordinates are 1-based and inclusive; only the shadow is cut at the screen's edges.
void winFrame(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
              int frameStyle) {
  const int columns = scrColumns();
  const int rows = scrRows();

  // The BIOS counts rows and columns from 0, and a scroll by 0 lines blanks the whole rectangle in
  // the fill attribute.
  bios::scrollUp(0, static_cast<std::uint8_t>(fillAttribute), static_cast<std::uint8_t>(top - 1),
                 static_cast<std::uint8_t>(left - 1), static_cast<std::uint8_t>(bottom - 1),
                 static_cast<std::uint8_t>(right - 1));
  // A frameless window gets no shadow either, though winOpen still saves the margin for one.
  if (frameStyle == 0) return;

  const std::uint8_t* box = frameStyle == 2 ? boxChars + 6 : boxChars;
  putFrameCell(left, top, columns, box[kTopLeft], frameAttribute);
  for (int x = left + 1; x <= right - 1; ++x)
    putFrameCell(x, top, columns, box[kHorizontal], frameAttribute);
  putFrameCell(right, top, columns, box[kTopRight], frameAttribute);
  for (int y = top + 1; y <= bottom - 1; ++y) {
    putFrameCell(left, y, columns, box[kVertical], frameAttribute);
    putFrameCell(right, y, columns, box[kVertical], frameAttribute);
  }
  putFrameCell(left, bottom, columns, box[kBottomLeft], frameAttribute);
  for (int x = left + 1; x <= right - 1; ++x)
    putFrameCell(x, bottom, columns, box[kHorizontal], frameAttribute);
  putFrameCell(right, bottom, columns, box[kBottomRight], frameAttribute);

  if (!windows.shadow) return;
  // The frame's rectangle shifted two columns right and one row down, outside the frame, cut at
  // the screen's edges: only the attribute changes, the characters beneath stay readable.
  const bool firstColumnFits = right + 1 <= columns;
  const bool secondColumnFits = right + 2 <= columns;
  // The shadow starts one row below the top, except for a one-row frame, as the animation can draw
  // first, which is shaded on its own row.
  for (int y = top < bottom ? top + 1 : bottom; y <= bottom; ++y) {
    if (firstColumnFits) shadeCell(right + 1, y, columns);
    if (secondColumnFits) shadeCell(right + 2, y, columns);
  }
  if (bottom + 1 <= rows && right != left) {
    // Starts at left + 2 and ends under the side shadow: left 10 and right 20 give 9 + 2 = 11
    // cells, columns 12 to 22. At the right edge the count drops with the columns that do not fit.
    const int count = (right - left - 1) + int(firstColumnFits) + int(secondColumnFits);
    for (int i = 0; i < count; ++i) shadeCell(left + 2 + i, bottom + 1, columns);
  }
}

// Returns 1 with the console inside the new window, or 0 with nothing drawn and no slot taken: for
// an unknown style, a rectangle too small, ten windows already open or no memory. A framed window
// needs at least 3 by 3 cells, so that one is left inside.
int winOpen(int left, int top, int right, int bottom, int fillAttribute, int frameAttribute,
            const char* title, int frameStyle) {
  if (frameStyle < 0 || frameStyle > 2) return 0;
  if (frameStyle != 0 && (right < left + 2 || bottom < top + 2)) return 0;
  if (frameStyle == 0 && (right < left || bottom < top)) return 0;
  if (windows.winDepth >= kMaxWindows) return 0;

  windows.cellPointer = scrVideoBase();
  SavedWindow& saved = windows.stack[windows.winDepth];
  const int wasVisible = scrCursorVisible();
  scrCursorOff();

  // Room for the window plus two shadow columns and one shadow row, whether or not they fit on the
  // screen. Columns 30 to 71 and rows 4 to 16 take 44 * 14 * 2 = 1232 bytes. The 64-bit
  // differences keep extreme coordinates from overflowing int.
  const std::size_t cellBytes =
      std::size_t(std::int64_t(right) - left + 3) * std::size_t(std::int64_t(bottom) - top + 2) * 2;
  auto* cells = static_cast<std::uint8_t*>(rt::allocate(cellBytes));
  if (cells == nullptr) {
    if (wasVisible) scrCursorOn();
    return 0;
  }

  const int columns = scrColumns();
  const int rows = scrRows();
  int coverRight = right;
  int coverBottom = bottom;
  // These limits mirror the shadow tests in winFrame; a shadow cell drawn outside the saved
  // rectangle would stay on the screen after winClose.
  if (windows.shadow) {
    if (right + 2 <= columns) coverRight = right + 2;
    else if (right + 1 <= columns) coverRight = right + 1;
    if (bottom + 1 <= rows) coverBottom = bottom + 1;
  }
  conSaveRect(left, top, coverRight, coverBottom, cells);

  TextInfo info;
  // Read before the calls below change the console window, highlight and attribute, since winClose
  // puts back exactly these values.
  conGetInfo(&info);
  saved.cells = cells;
  saved.prevWinLeft = info.winLeft;
  saved.prevWinTop = info.winTop;
  saved.prevWinRight = info.winRight;
  saved.prevWinBottom = info.winBottom;
  saved.prevX = conWhereX();
  saved.prevY = conWhereY();
  saved.prevHighlight = scrHighlighted();
  saved.prevAttr = scrAttr();
  saved.prevCursorVisible = wasVisible;
  saved.left = left;
  saved.top = top;
  saved.right = coverRight;
  saved.bottom = coverBottom;
  ++windows.winDepth;

  // With the whole screen as the console window, the title can be placed in screen coordinates.
  conWindow(1, 1, info.screenWidth, info.screenHeight);
  scrSetHighlight(0);
  conSetAttr(frameAttribute);

  if (windows.explode) {
    int w = (right - left) / 2;
    int h = (bottom - top) / 2;
    if (w >= 3 && h >= 3) {
      // Bounding the steps by w and h keeps dx and dy at 1 or more, so the loop ends. Columns 30
      // to 71 and rows 4 to 16 give w 20, h 6, six steps, dx 3 and dy 1: seven frames, from
      // columns 50 to 51 out to 32 to 69.
      const int steps = std::min({kMaxSteps, w, h});
      const int dx = w / steps;
      const int dy = h / steps;
      rt::delayMs(kFirstPauseMs);
      int l = left + w, t = top + h, r = right - w, b = bottom - h;
      while (w >= 0 && h >= 0) {
        winFrame(l, t, r, b, fillAttribute, frameAttribute, frameStyle);
        l -= dx;
        r += dx;
        t -= dy;
        b += dy;
        w -= dx;
        h -= dy;
        rt::delayMs(kFramePauseMs);
      }
    }
  }

  // The growth can stop short of the full size or be skipped altogether, so the exact frame is
  // always drawn here.
  winFrame(left, top, right, bottom, fillAttribute, frameAttribute, frameStyle);

  if (frameStyle > 0) {
    const char* text = title != nullptr ? title : "";
    const int length = static_cast<int>(std::strlen(text));
    // Centres the title over the top line: 13 characters on columns 30 to 71 start at 30 + 21 - 6
    // = 45.
    conGoto(left + (right - left + 1) / 2 - length / 2, top);
    conPuts(text);
  }

  conSetAttr(fillAttribute);
  // The frame stays outside the console window, so neither conClear nor later text overwrites it.
  if (frameStyle > 0) conWindow(left + 1, top + 1, right - 1, bottom - 1);
  else conWindow(left, top, right, bottom);
  conClear();

  if (wasVisible) scrCursorOn();
  return 1;
}

// The highlight flag is put back before the attribute: switching the flag changes the attribute
// (a swap in colour, normal or inverse video in monochrome), and the attribute must come back as
// it was before the opening.
void winClose() {
  // Closes the newest window only, so windows must be closed in the reverse order of opening; with
  // none open it does nothing.
  if (windows.winDepth == 0) return;
  SavedWindow& saved = windows.stack[windows.winDepth - 1];
  conRestoreRect(saved.left, saved.top, saved.right, saved.bottom, saved.cells);
  --windows.winDepth;
  rt::release(saved.cells);
  saved.cells = nullptr;

  scrSetHighlight(saved.prevHighlight);
  conSetAttr(saved.prevAttr);
  // The window goes first because the saved cursor position is relative to it.
  conWindow(saved.prevWinLeft, saved.prevWinTop, saved.prevWinRight, saved.prevWinBottom);
  conGoto(saved.prevX, saved.prevY);
  if (saved.prevCursorVisible) scrCursorOn();
  else scrCursorOff();
}

// Draws single lines in the current attribute, leaving the inside untouched; nothing is saved, so
// winClose does not remove it.
void winBox(int left, int top, int right, int bottom) {
  scrVideoBase();
  const int attribute = scrAttr();
  const std::uint8_t* box = boxChars;
  scrPutCell(left, top, box[kTopLeft], attribute);
  scrPutCell(left, bottom, box[kBottomLeft], attribute);
  for (int x = left + 1; x <= right - 1; ++x) {
    scrPutCell(x, top, box[kHorizontal], attribute);
    scrPutCell(x, bottom, box[kHorizontal], attribute);
  }
  scrPutCell(right, top, box[kTopRight], attribute);
  scrPutCell(right, bottom, box[kBottomRight], attribute);
  for (int y = top + 1; y <= bottom - 1; ++y) {
    scrPutCell(left, y, box[kVertical], attribute);
    scrPutCell(right, y, box[kVertical], attribute);
  }
}

void winSetExplode(int on) { windows.explode = static_cast<std::int16_t>(on); }

// Takes effect from the next winOpen; windows already open still close correctly, as each keeps
// the rectangle it saved.
void winSetShadow(int on) { windows.shadow = static_cast<std::int16_t>(on); }
