// The tools' 4:3 PNG files stretch rows by the rule the window's screenshots follow.
#include <gtest/gtest.h>

#include "frontend/render/monitor_frame.h"
#include "tools/scaled_rows.h"

namespace {

TEST(MonitorFrame, TheToolsStretchRowsByTheSameRule) {
  const tools::ScaledRows rows(640, 350, true, 1);
  ASSERT_EQ(rows.outHeight(), render::fourThreeHeight(640));
  for (int y = 0; y < rows.outHeight(); ++y)
    EXPECT_EQ(rows.sourceRow(y), render::stretchedSourceRow(y, 350, 480)) << y;
}

}  // namespace
