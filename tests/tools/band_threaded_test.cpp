// The band of rows under the render tool, on several threads: every row equals the row computed
// on one thread, whatever the band's size, and a band left early ends its threads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/band_renderer.h"

namespace {

TEST(BandThreaded, RowsEqualTheRowsOfOneThread) {
  const struct {
    int width, height;
    unsigned threads;
  } cases[] = {{333, 91, 4}, {640, 37, 3}, {5, 400, 7}, {1200, 2, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const RowWindow window = tools::toolRowWindow({-1.9, 0.6, -1.1, 1.2}, 200, c.width, c.height);
    tools::BandRenderer band(window, c.width, c.height, c.threads);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.width));
    for (int r = 0; r < c.height; ++r) {
      tools::computeToolRow(window, c.width, c.height - 1 - r, expected.data());
      ASSERT_EQ(std::memcmp(band.row(r), expected.data(), expected.size()), 0) << "row " << r;
    }
  }
}

TEST(BandThreaded, ABandLeftEarlyEndsItsThreads) {
  const RowWindow window = tools::toolRowWindow({-0.75, -0.74, 0.1, 0.11}, 3000, 800, 600);
  for (int taken : {0, 1, 50}) {
    tools::BandRenderer band(window, 800, 600, 6);
    for (int r = 0; r < taken; ++r) ASSERT_NE(band.row(r), nullptr);
  }
}

}  // namespace
