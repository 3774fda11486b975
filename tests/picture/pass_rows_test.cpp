// While a rendering pass runs, the rows it has committed are not yet counted by `unsaved`; the
// renderer says that they exist, so that a window closing meanwhile asks first.

#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"
#include "shell/commands/show_picture.h"

namespace {

TEST_F(RenderTest, APassUnderWayHoldsNewRowsOnceOneIsCommitted) {
  std::vector<bool> seen;  // at each key check: the pass holds new rows
  host.atKeyCheck = [&] { seen.push_back(renderPassHoldsNewRows()); };
  EXPECT_FALSE(renderPassHoldsNewRows());
  // Three rows, then Esc: two dropped keys and Esc, one checked after each row.
  bios::storeKeystroke(kKeyX);
  bios::storeKeystroke(kKeyX);
  bios::storeKeystroke(kKeyEscape);
  EXPECT_EQ(renderPass(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax)), 1);
  ASSERT_FALSE(seen.empty());
  for (const bool held : seen) EXPECT_TRUE(held);
  // Once the pass has ended, `unsaved` counts the rows.
  EXPECT_FALSE(renderPassHoldsNewRows());
  EXPECT_EQ(picture.unsaved, 1);
  EXPECT_EQ(picture.linesDone, 3);
}

}  // namespace
