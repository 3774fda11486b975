// The picture's one row loop: rows linesDone .. 349 of the picture computed by the row engine,
// taken strictly in order, each stored as its nibbles in its PictureRow and then handed to a sink,
// which shows it, writes it elsewhere or stops the loop after it. The rendering pass (which plots
// each row and tests for Esc) and the render tool (which writes each row into an image and stops
// on Ctrl-C) both run their rows through it.
#pragma once

#include "picture/escape_row.h"
#include "picture/pixel_steps.h"

// What is done with each row once it is stored.
class RowSink {
 public:
  // Row `row` (top row 0) with its 640 colours, in order. Returns false to stop after this row.
  virtual bool takeRow(int row, const RowColours& colours) = 0;

 protected:
  ~RowSink() = default;
};

// Computes rows linesDone .. 349 of the picture's window and iteration limit with the given
// steps, on `threads` threads in all (the calling thread included, the others borrowed from the
// machine's row pool when it lends one), until the sink stops it.
// Rows computed beyond the one the sink stopped at are dropped. Adds the ticks spent to timeUsed
// and sets linesDone to the rows complete. Returns 1 when the sink stopped it, else 0.
int renderRows(const PixelSteps& steps, unsigned threads, RowSink& sink);

// Stores a row's colours as its nibbles, left to right: an even pixel in the high nibble (a row
// whose block was never obtained is left alone).
void storePictureRow(int row, const RowColours& colours);

// The rows that exist in the record: linesDone clamped to 0..350, so that a line count no save or
// load could give never leads to a row beyond the 350.
int picturedRows();
