// The text screen as terminal cells, and the bytes that bring the terminal from what it shows to
// what it should show.
//
// A Grid is what the terminal should show, cell by cell, at the terminal's size: the displayed
// text page at the top left (code page 865 as Unicode, each attribute's colours through the
// palette), cells beyond it blank in the terminal's own colours, and when the terminal is too
// small a notice in its last row. The Painter remembers what it sent and sends only cells that
// differ, moving the cursor and changing colours only where needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/render/colour.h"
#include "frontend/terminal/colours.h"
#include "platform/machine.h"

namespace frontend::terminal {

struct Cell {
  char32_t glyph = U' ';
  render::Rgb foreground{};
  render::Rgb background{};
  bool plain = true;  // the terminal's own colours (outside the text page)
  bool underline = false;
  bool operator==(const Cell&) const = default;
};

struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;
  Cell& at(int column, int row) {
    return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
  }
  const Cell& at(int column, int row) const {
    return cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
  }
};

// The terminal cursor the CRTC's cursor stands for: cell (0-based, on the terminal) and whether it
// is a block (the cursor covers the upper half of the cell or more) or an underline.
struct TerminalCursor {
  int column = 0;
  int row = 0;
  bool block = false;
  bool operator==(const TerminalCursor&) const = default;
};

// The text a terminal too small for the mode (`columns` × `rows`) shows in its last row, which is
// `width` cells wide: "Terminalvinduet er for lite: TROLLDYP trenger 80 × 25 tegn" from
// kLongNoticeColumns on, below that the longest shorter wording that fits ("For lite vindu:
// trenger 80 × 25 tegn", "For lite: 80 × 25", "80×25").
inline constexpr int kLongNoticeColumns = 60;
std::string tooSmallNotice(int columns, int rows, int width);

// What a terminal of `columns` × `rows` cells should show of the machine's text screen, in the
// given blink phase (blinking characters are drawn in their background colour while hidden).
Grid textGrid(const pc::Machine& machine, int columns, int rows, bool blinkVisible);
// A blank grid (the terminal's own colours) of that size, with the notice in the last row when
// `notice` is not empty.
Grid blankGrid(int columns, int rows, std::string_view notice = {});
// Writes `notice` into the grid's last row, from the left, in white on red.
void putNotice(Grid& grid, std::string_view notice);

// The terminal cursor for the machine's cursor, if it shows and lies inside the terminal (and
// above a notice row).
std::optional<TerminalCursor> terminalCursor(const pc::Machine& machine, int columns,
                                             int usableRows);

class Painter {
 public:
  explicit Painter(ColourDepth depth) : depth_(depth) {}

  // The terminal's content is unknown: the next paint clears it and sends every cell.
  void invalidate() { valid_ = false; }
  // Appends to `out` what brings the terminal to `target` and puts the cursor there (hidden when
  // nothing). Sends nothing when nothing changed.
  void paint(const Grid& target, const std::optional<TerminalCursor>& cursor, std::string& out);
  // Forgets the colours the terminal uses now (something else was drawn in between).
  void forgetColours() { pen_.reset(); }

 private:
  struct Pen {
    render::Rgb foreground{};
    render::Rgb background{};
    bool plain = true;
    bool underline = false;
    bool operator==(const Pen&) const = default;
  };
  void moveTo(int column, int row, std::string& out);
  // Before a cell on the cursor's row a little to the right of it: sends the cells between.
  void fillGap(int column, int row, std::string& out);
  void setPen(const Cell& cell, std::string& out);

  ColourDepth depth_;
  bool valid_ = false;
  Grid shown_;
  std::optional<Pen> pen_;
  // Where the terminal's cursor is now, as far as known (-1: unknown).
  int cursorColumn_ = -1;
  int cursorRow_ = -1;
  std::optional<TerminalCursor> shownCursor_;
  bool cursorStateKnown_ = false;
};

}  // namespace frontend::terminal
