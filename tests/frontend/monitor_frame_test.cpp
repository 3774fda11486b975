// The frame at the monitor's 4:3: the size of each mode's frame, and every pixel taken whole from
// the frame's row under the shown row's centre and its column.
#include <gtest/gtest.h>

#include "frontend/render/monitor_frame.h"

namespace {

// A frame whose every pixel tells its place: red its column's low byte, green its row's, blue
// the high bits of both.
render::Frame numberedFrame(int width, int height) {
  render::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &frame.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>((x >> 8) << 4 | (y >> 8));
    }
  return frame;
}

TEST(MonitorFrame, EveryModeFillsAFourToThreeScreenWithWholePixels) {
  const struct {
    int width, height;  // the frame
    int shownWidth, shownHeight;
  } cases[] = {
      {640, 350, 640, 480},  // the picture, 25 and 43 rows
      {640, 400, 640, 480},  // 50 rows
      {720, 350, 720, 540},  // monochrome text, 9 pixels a cell
      {320, 200, 640, 480},  // a narrow mode: columns doubled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const render::Frame frame = numberedFrame(c.width, c.height);
    const render::Frame shown = render::monitorFrame(frame);
    ASSERT_EQ(shown.width, c.shownWidth);
    ASSERT_EQ(shown.height, c.shownHeight);
    EXPECT_EQ(shown.width * 3, shown.height * 4);
    const int repeat = shown.width / frame.width;
    for (int y = 0; y < shown.height; ++y) {
      const int source = (2 * y + 1) * frame.height / (2 * shown.height);
      for (int x = 0; x < shown.width; ++x)
        ASSERT_EQ(shown.at(x, y), frame.at(x / repeat, source)) << x << "," << y;
    }
  }
  EXPECT_TRUE(render::monitorFrame(render::Frame{}).rgb.empty());
}

}  // namespace
