// The row engine's stated conditions are checked: rows are asked for in order, each once, by the
// thread that made the engine; breaking one stops the run and names it.
#include <gtest/gtest.h>

#include <thread>

#include "engine_pictures.h"
#include "picture/row_engine.h"

namespace engine_test {
namespace {

class RowEngineDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RowEngineDeathTest, RowsInOrderFromTheOwningThreadAreServedAndOthersStop) {
  {
    RowEngine engine(rowWindow(kDefaultWindow), 10, 1);
    EXPECT_EQ(engine.row(10), perPointRow(kDefaultWindow, 10));
    EXPECT_EQ(engine.row(12), perPointRow(kDefaultWindow, 12));  // rows may be skipped
    EXPECT_EQ(engine.row(3), RowColours{});  // before firstRow: zeros, no condition broken
  }
  EXPECT_DEATH(
      {
        RowEngine engine(rowWindow(kDefaultWindow), 10, 1);
        engine.row(11);
        engine.row(10);
      },
      "internal error: a row engine's rows are asked for in order, each once");
  EXPECT_DEATH(
      {
        RowEngine engine(rowWindow(kDefaultWindow), 10, 1);
        engine.row(10);
        engine.row(10);
      },
      "in order, each once");
  EXPECT_DEATH(
      {
        RowEngine engine(rowWindow(kDefaultWindow), 10, 1);
        std::thread other([&] { engine.row(10); });
        other.join();
      },
      "internal error: a row engine's rows are asked for by the thread that made it");
}

}  // namespace
}  // namespace engine_test
