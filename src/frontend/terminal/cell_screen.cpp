/*
 * Turns the machine's text memory into a grid of coloured characters, and writes the escape
 * sequences that bring the terminal from its last picture to that grid. textGrid() and
 * terminalCursor() read the machine; Painter::paint() compares the grid with shown_, its copy of
 * what the terminal holds, and sends the cells that differ. The pen and the cursor's place are
 * remembered as well, so the output must reach the terminal whole and in order, or later
 * differences start from a wrong state.
 */
#include "frontend/terminal/cell_screen.h"

#include <algorithm>

#include "frontend/render/frame.h"
#include "platform/cp865.h"
#include "platform/memory.h"

namespace frontend::terminal {
namespace {

// Unchanged cells between two changed ones that are sent again rather than skipped with a cursor
// move (which costs 3 to 5 bytes).
constexpr int kLongestGapResent = 3;
constexpr render::Rgb kNoticeForeground{0xFF, 0xFF, 0xFF};
constexpr render::Rgb kNoticeBackground{0xAA, 0x00, 0x00};

std::uint8_t textByte(const pc::Machine& machine, std::uint16_t segment, std::uint32_t offset) {
  // The offset is cut to 16 bits, so a page that runs past the segment's end goes on at its start:
  // 10000h reads byte 0.
  const pc::FarPtr at{segment, static_cast<std::uint16_t>(offset)};
  return machine.memory.bytes[at.linear()];
}

void appendUtf8(std::string& out, char32_t c) { cp865::appendUtf8(out, c); }

// The cells a UTF-8 text takes, one a character.
int cellsOf(std::string_view text) {
  int cells = 0;
  for (std::size_t pos = 0; pos < text.size(); ++cells) cp865::decodeUtf8(text, pos);
  return cells;
}

}  // namespace

std::string tooSmallNotice(int columns, int rows, int width) {
  const std::string size = std::to_string(columns) + " × " + std::to_string(rows);
  if (width >= kLongNoticeColumns)
    return "Terminalvinduet er for lite: TROLLDYP trenger " + size + " tegn";
  // Shorter wordings, longest first; the shortest is cut where even it does not fit.
  const std::string shorter[] = {"For lite vindu: trenger " + size + " tegn", "For lite: " + size,
                                 std::to_string(columns) + "×" + std::to_string(rows)};
  // Measured in cells, as × takes two bytes in UTF-8. For 80 × 25 the first wording takes 36 cells
  // and the second 17, so a width of 30 gets the second.
  for (const std::string& notice : shorter)
    if (cellsOf(notice) <= width) return notice;
  return shorter[2];
}

Grid blankGrid(int columns, int rows, std::string_view notice) {
  Grid grid;
  // A negative size counts as 0 and gives an empty grid.
  grid.columns = std::max(columns, 0);
  grid.rows = std::max(rows, 0);
  grid.cells.assign(std::size_t(grid.columns) * std::size_t(grid.rows), Cell{});
  if (!notice.empty()) putNotice(grid, notice);
  return grid;
}

void putNotice(Grid& grid, std::string_view notice) {
  if (grid.rows == 0) return;
  const int row = grid.rows - 1;
  std::size_t pos = 0;
  // Fills the whole last row: blanks follow a short notice, a long one is cut at the edge, and a
  // character that cannot be decoded shows as a question mark.
  for (int column = 0; column < grid.columns; ++column) {
    char32_t c = U' ';
    if (pos < notice.size()) c = cp865::decodeUtf8(notice, pos).value_or(U'?');
    grid.at(column, row) = Cell{c, kNoticeForeground, kNoticeBackground, false, false};
  }
}

Grid textGrid(const pc::Machine& machine, int columns, int rows, bool blinkVisible) {
  const pc::DisplayGeometry& g = machine.ega.geometry;
  const bool tooSmall = columns < g.columns || rows < g.rows;
  Grid grid = blankGrid(columns, rows);
  // The last row is left to the notice. With no rows at all this is -1, and the loop below does
  // not run.
  const int usableRows = tooSmall ? rows - 1 : rows;
  const std::uint16_t segment = g.monochrome ? pc::kMonoTextSegment : pc::kColourTextSegment;
  // The start address counts cells, each a character byte and an attribute byte, hence the
  // doubling.
  const std::uint32_t pageStart = std::uint32_t(machine.ega.crtc.startAddress()) * 2;
  render::Rgb palette[16];
  for (int i = 0; i < 16; ++i)
    palette[i] = render::egaColour(machine.ega.attribute.palette[std::size_t(i)]);

  const int modeRows = g.rows, modeColumns = g.columns;
  for (int row = 0; row < std::min(modeRows, usableRows); ++row) {
    for (int column = 0; column < std::min(modeColumns, columns); ++column) {
      // Rows lie the mode's width apart in memory, not the terminal's: with 80 columns, row 1
      // begins 160 bytes into the page even when fewer columns fit.
      const std::uint32_t offset = pageStart + std::uint32_t(row * g.columns + column) * 2;
      const std::uint8_t character = textByte(machine, segment, offset);
      const std::uint8_t attribute = textByte(machine, segment, offset + 1);
      const render::CellLook look = g.monochrome ? render::monoCellLook(attribute)
                                                 : render::colourCellLook(attribute, palette);
      // In the dark phase of a blink the glyph takes the background's colour and loses its
      // underline, so the cell looks empty.
      const bool hidden = look.blink && !blinkVisible;
      grid.at(column, row) =
          Cell{cp865::displayGlyph(character), hidden ? look.background : look.foreground,
               look.background, false, look.underline && !hidden};
    }
  }
  if (tooSmall) putNotice(grid, tooSmallNotice(g.columns, g.rows, columns));
  return grid;
}

std::optional<TerminalCursor> terminalCursor(const pc::Machine& machine, int columns,
                                             int usableRows) {
  const std::optional<render::CursorView> view = render::visibleCursor(machine);
  if (!view) return std::nullopt;
  const pc::DisplayGeometry& g = machine.ega.geometry;
  // With 80 columns, cell 165 is row 2, column 5.
  const int column = view->cell % g.columns;
  const int row = view->cell / g.columns;
  if (column >= columns || row >= usableRows) return std::nullopt;
  // A cursor that starts in the upper half of the cell is a block; one lower down an underline.
  const bool block = view->firstLine * 2 < g.charHeight;
  return TerminalCursor{column, row, block};
}

void Painter::moveTo(int column, int row, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  // A move to the right in the same row uses the shorter relative form. An unknown column (-1)
  // needs the absolute form, whose rows and columns count from 1; column 0 may be left out there.
  if (row == cursorRow_ && cursorColumn_ >= 0 && column > cursorColumn_) {
    const int skip = column - cursorColumn_;
    out += "\x1b[";
    if (skip > 1) out += std::to_string(skip);
    out += 'C';
  } else {
    out += "\x1b[";
    out += std::to_string(row + 1);
    if (column > 0) out += ';' + std::to_string(column + 1);
    out += 'H';
  }
  cursorColumn_ = column;
  cursorRow_ = row;
}

void Painter::fillGap(int column, int row, std::string& out) {
  // A short run of unchanged cells in the colours in use is cheaper sent again than skipped.
  if (row != cursorRow_ || cursorColumn_ < 0 || !pen_ || column <= cursorColumn_ ||
      column - cursorColumn_ > kLongestGapResent)
    return;
  // The gap is checked whole before anything is written, since one cell in other colours makes the
  // cursor move the better way.
  for (int c = cursorColumn_; c < column; ++c) {
    const Cell& cell = shown_.at(c, row);
    if (Pen{cell.foreground, cell.background, cell.plain, cell.underline} != *pen_) return;
  }
  // These cells lie left of the next change and already match the target, so sending them again
  // alters nothing. The cursor then stands at `column`, and the moveTo() that follows writes
  // nothing.
  for (int c = cursorColumn_; c < column; ++c) appendUtf8(out, shown_.at(c, row).glyph);
  cursorColumn_ = column;
}

void Painter::setPen(const Cell& cell, std::string& out) {
  const Pen pen{cell.foreground, cell.background, cell.plain, cell.underline};
  if (pen_ && *pen_ == pen) return;
  std::string params;
  const auto add = [&params](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  // Into or out of the plain pen, or from an unknown one, everything is reset with 0 and then set
  // in full. Between two coloured pens only the differences are sent.
  if (pen.plain || !pen_ || pen_->plain) {
    params = "0";
    if (!pen.plain) {
      params += ';';
      appendColour(params, depth_, pen.foreground, false);
      params += ';';
      appendColour(params, depth_, pen.background, true);
    }
    if (pen.underline) params += ";4";
  } else {
    std::string colour;
    if (pen.foreground != pen_->foreground) {
      appendColour(colour, depth_, pen.foreground, false);
      add(colour);
      // appendColour() adds to its string, so the foreground must go before the background is
      // built.
      colour.clear();
    }
    if (pen.background != pen_->background) {
      appendColour(colour, depth_, pen.background, true);
      add(colour);
    }
    if (pen.underline != pen_->underline) add(pen.underline ? "4" : "24");
  }
  out += "\x1b[" + params + 'm';
  pen_ = pen;
}

void Painter::paint(const Grid& target, const std::optional<TerminalCursor>& cursor,
                    std::string& out) {
  if (!valid_ || shown_.columns != target.columns || shown_.rows != target.rows) {
    // Attributes are reset before clearing, because many terminals clear with the current
    // background. The fields below then record the cleared state: a blank grid, the default pen
    // and the cursor at the top left.
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_ = blankGrid(target.columns, target.rows);
    pen_ = Pen{};
    cursorColumn_ = 0;
    cursorRow_ = 0;
    cursorStateKnown_ = false;
    valid_ = true;
  }
  for (int row = 0; row < target.rows; ++row) {
    for (int column = 0; column < target.columns; ++column) {
      const Cell& want = target.at(column, row);
      Cell& have = shown_.at(column, row);
      if (want == have) continue;
      // The order matters: fillGap() needs the cursor and pen as the last cell left them, moveTo()
      // covers what it did not fill, and setPen() changes colours only after that.
      fillGap(column, row, out);
      moveTo(column, row, out);
      setPen(want, out);
      appendUtf8(out, want.glyph);
      have = want;
      // After the last column the terminal's cursor waits at the edge: its place is unknown.
      cursorColumn_ = column + 1 < target.columns ? column + 1 : -1;
    }
  }
  if (cursor) {
    // Placed after all cells, because writing them moves the terminal's cursor. Shape and
    // visibility are sent only when they change or are not yet known.
    moveTo(cursor->column, cursor->row, out);
    if (!cursorStateKnown_ || !shownCursor_ || shownCursor_->block != cursor->block)
      out += cursor->block ? "\x1b[1 q" : "\x1b[3 q";
    if (!cursorStateKnown_ || !shownCursor_) out += "\x1b[?25h";
  } else if (!cursorStateKnown_ || shownCursor_) {
    // Hidden once; further paints without a cursor send nothing for it.
    out += "\x1b[?25l";
  }
  shownCursor_ = cursor;
  cursorStateKnown_ = true;
}

}  // namespace frontend::terminal
