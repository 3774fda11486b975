// The rows of a picture as a PNG shows them: either raw, or stretched to the proportions of the
// monitor the program was made for (4:3, so 640 × 350 becomes 640 × 480), then scaled up by whole
// pixels. Colour indices cannot be blended, so each output row is the source row nearest its
// centre (the one rule of render/monitor_frame.h, which the window's screenshots follow too). The
// source rows arrive in order, top first, and the output rows leave as soon as their
// source row has arrived, so nothing but one output row is held.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/png_stream.h"

namespace tools {

class ScaledRows {
 public:
  ScaledRows(int width, int height, bool fourThree, int scale);

  int outWidth() const { return width_ * scale_; }
  int outHeight() const { return stretchedHeight_ * scale_; }

  // The source row of an output row of the stretched picture (before scaling).
  int sourceRow(int stretchedRow) const;

  // Takes the next source row and writes every output row that shows it.
  void push(const std::uint8_t* row, PngStream& out);

 private:
  int width_;
  int height_;
  int stretchedHeight_;
  int scale_;
  int nextSource_ = 0;     // the source row that push() takes next
  int nextStretched_ = 0;  // the first stretched row not yet written
  std::vector<std::uint8_t> line_;
};

}  // namespace tools
