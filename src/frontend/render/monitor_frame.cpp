/*
 * Stretching a frame to 4:3 takes two independent steps: columns are repeated by a whole factor,
 * and rows are picked by stretchedSourceRow, so no new colour arises.
 */
#include "frontend/render/monitor_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace render {

int fourThreeHeight(int width) {
  // Adding 2 before dividing by 4 rounds to the nearest line: 641 gives 1925 / 4 = 481.
  return std::max(1, static_cast<int>((std::int64_t{width} * 3 + 2) / 4));
}

int stretchedSourceRow(int shownRow, int sourceRows, int shownRows) {
  // This is (shownRow + 1/2) × sourceRows / shownRows in whole numbers. From 350 to 480 rows,
  // shown rows 1 and 2 both give source row 1.
  return static_cast<int>((std::int64_t{2} * shownRow + 1) * sourceRows /
                          (std::int64_t{2} * shownRows));
}

Frame monitorFrame(const Frame& frame) {
  Frame out;
  if (frame.width <= 0 || frame.height <= 0) return out;
  // The division rounds up: 320 gives factor 2, 720 gives 1.
  const int factor = (kLeastMonitorWidth + frame.width - 1) / frame.width;
  out.width = frame.width * std::max(factor, 1);
  out.height = fourThreeHeight(out.width);
  out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
  const int repeat = out.width / frame.width;
  std::vector<std::uint8_t> line(std::size_t(out.width) * 3);
  int widened = -1;  // the source row `line` holds
  for (int y = 0; y < out.height; ++y) {
    const int source = stretchedSourceRow(y, frame.height, out.height);
    // Source rows never decrease, so a repeated row reuses the widened line.
    if (source != widened) {
      const std::uint8_t* from =
          frame.rgb.data() + std::size_t(source) * std::size_t(frame.width) * 3;
      for (int x = 0; x < frame.width; ++x)
        for (int i = 0; i < repeat; ++i)
          std::memcpy(&line[(std::size_t(x) * std::size_t(repeat) + std::size_t(i)) * 3],
                      from + std::size_t(x) * 3, 3);
      widened = source;
    }
    std::memcpy(out.rgb.data() + std::size_t(y) * line.size(), line.data(), line.size());
  }
  return out;
}

}  // namespace render
