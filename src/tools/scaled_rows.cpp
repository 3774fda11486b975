/*
 * Turns source rows into output rows as they arrive, repeating rows to stretch and pixels to
 * scale. push() must get each source row once, from the top, because its two counters only move
 * forward.
 */
#include "tools/scaled_rows.h"

#include "frontend/render/monitor_frame.h"

namespace tools {

ScaledRows::ScaledRows(int width, int height, bool fourThree, int scale)
    : width_(width),
      height_(height),
      stretchedHeight_(fourThree ? render::fourThreeHeight(width) : height),
      scale_(scale),
      line_(static_cast<std::size_t>(width) * static_cast<std::size_t>(scale)) {}

int ScaledRows::sourceRow(int stretchedRow) const {
  return render::stretchedSourceRow(stretchedRow, height_, stretchedHeight_);
}

void ScaledRows::push(const std::uint8_t* row, PngStream& out) {
  const int source = nextSource_++;
  bool widened = false;
  // From 350 rows to 480 a source row is written once or twice; when the height shrinks, some are
  // not written.
  while (nextStretched_ < stretchedHeight_ && sourceRow(nextStretched_) == source) {
    const std::uint8_t* shown = row;
    if (scale_ > 1) {
      if (!widened) {
        for (int x = 0; x < width_; ++x)
          for (int i = 0; i < scale_; ++i) line_[std::size_t(x) * std::size_t(scale_) + i] = row[x];
        widened = true;
      }
      shown = line_.data();
    }
    for (int i = 0; i < scale_; ++i) out.writeRow(shown);
    ++nextStretched_;
  }
}

}  // namespace tools
