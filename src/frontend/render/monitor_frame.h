// The frame as the monitor the program was made for shows it: every mode fills a 4:3 screen, so
// 640 × 350 is seen as 640 × 480. Colours are never blended: each row shown is the frame's row
// nearest its centre, and columns are repeated by whole pixels. The window's screenshots and the
// tools' 4:3 PNG files (`trolldyp render|convert --aspect 4:3`) stretch rows by this one rule.
#pragma once

#include "frontend/render/frame.h"

namespace render {

// The height that `width` pixels across have at 4:3 (480 for 640), at least 1.
int fourThreeHeight(int width);

// The row of a picture `sourceRows` high that row `shownRow` of it stretched to `shownRows` shows:
// the source row under the shown row's centre.
int stretchedSourceRow(int shownRow, int sourceRows, int shownRows);

// The smallest width a monitor frame has.
inline constexpr int kLeastMonitorWidth = 640;

// `frame` at 4:3: its columns repeated by the smallest whole factor that makes it at least
// kLeastMonitorWidth wide, its rows stretched to the 4:3 height of that width.
Frame monitorFrame(const Frame& frame);

}  // namespace render
