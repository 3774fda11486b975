// The row engine on its own, and the rendering pass on top of it with one and with several
// threads: the same pictures as the per-point kernel's, Esc after any row leaving exactly the
// rows committed before it, and no worker left inside an engine once it is stopped.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine_pictures.h"
#include "picture/row_engine.h"
#include "render_fixture.h"
#include "shell/commands/show_picture.h"

namespace engine_test {
namespace {

// The per-point pictures, each computed once for the whole test program.
const PictureColours& expectedPicture(const TestWindow& w) {
  static std::map<std::string, PictureColours> pictures;
  auto found = pictures.find(w.name);
  if (found == pictures.end()) found = pictures.emplace(w.name, perPointPicture(w)).first;
  return found->second;
}

TEST(RowEngineThreaded, RowsMatchThePerPointKernelForAnyThreadCount) {
  struct Case {
    unsigned threads;
    int firstRow;
    unsigned workers;
  };
  // The calling thread is one of the threads; the workers share the last rows, so all of them
  // are lent however few rows are left.
  const Case cases[] = {{1, 0, 0},   {0, 340, 0}, {2, 0, 1},   {8, 0, 7},
                        {8, 200, 7}, {8, 347, 7}, {8, 349, 7}, {8, 350, 0}};
  const PictureColours& expected = expectedPicture(kBoundaryZoom);
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads) + ", first row " +
                 std::to_string(c.firstRow));
    RowEngine engine(rowWindow(kBoundaryZoom), c.firstRow, c.threads);
    EXPECT_EQ(engine.workerCount(), c.workers);
    for (int row = c.firstRow; row < 350; ++row)
      ASSERT_EQ(engine.row(row), expected[static_cast<std::size_t>(row)]) << "row " << row;
  }
  EXPECT_EQ(RowEngine::workersBusy(), 0);
}

// Stopping does not wait for the rows in work: the rows around the real axis of this window lie
// wholly inside the set, where at the largest limit each takes tens of milliseconds of one core
// (with the x87 kernel and no cycle detection),
// and the workers give them up within one pixel's steps.
TEST(RowEngineThreaded, StopAbandonsTheRowsInWorkAndJoinsEveryWorker) {
  const SlowRows slow;
  const TestWindow deep{"deep, largest limit", -0.3, 0.1, -0.2, 0.2, 32767};
  RowEngine engine(rowWindow(deep), 170, 5);
  ASSERT_EQ(engine.workerCount(), 4u);
  engine.stop();
  EXPECT_EQ(RowEngine::workersBusy(), 0);
  EXPECT_EQ(engine.rowsFinished(), 0);
}

TEST(RowEngineThreaded, RowsAskedForAfterStopAreComputedOnTheCallingThread) {
  const PictureColours& expected = expectedPicture(kDefaultWindow);
  RowEngine engine(rowWindow(kDefaultWindow), 100, 8);
  EXPECT_EQ(engine.row(100), expected[100]);
  engine.stop();
  for (int row = 101; row < 110; ++row)
    EXPECT_EQ(engine.row(row), expected[static_cast<std::size_t>(row)]) << row;
  EXPECT_EQ(engine.row(99), RowColours{});  // before the first row: nothing
}

// The rendering pass of the machine's fixture with a chosen number of threads.
class RenderPassThreaded : public RenderTest {
 protected:
  void setUpPass(const TestWindow& w, unsigned threads) {
    picture.xMin = w.xMin;
    picture.xMax = w.xMax;
    picture.yMin = w.yMin;
    picture.yMax = w.yMax;
    picture.maxIter = w.maxIter;
    pc::machine().config.threads = threads;
    ASSERT_EQ(egaOpen(), 0);
  }
  static int pass() {
    return renderPass(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax));
  }

  // Stores Esc in the keyboard buffer at the k-th key test from now, so that the test after the
  // k-th row committed reads it.
  void escAtKeyTest(int k) {
    keyTests_ = 0;
    host.atKeyCheck = [this, k] {
      if (++keyTests_ == k) bios::storeKeystroke(kKeyEscape);
    };
  }

  // Every byte of every row set to a pattern that no computed row of the windows here has.
  static void fillRowsWithPattern() {
    for (int r = 0; r < kPictureRows; ++r)
      for (int b = 0; b < kRowBytes; ++b)
        picture.rows[r]->bytes[b] = static_cast<std::uint8_t>(0xA5 ^ r ^ b);
  }
  static bool rowHoldsPattern(int r) {
    for (int b = 0; b < kRowBytes; ++b)
      if (picture.rows[r]->bytes[b] != static_cast<std::uint8_t>(0xA5 ^ r ^ b)) return false;
    return true;
  }

 private:
  int keyTests_ = 0;
};

TEST_F(RenderPassThreaded, WholePicturesMatchThePerPointKernel) {
  for (const TestWindow& w : {kDefaultWindow, kBoundaryZoom, kDeepWindow}) {
    for (unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(std::string(w.name) + ", threads " + std::to_string(threads));
      setUpPass(w, threads);
      picture.linesDone = 0;
      EXPECT_EQ(pass(), 0);
      EXPECT_EQ(picture.linesDone, 350);
      const PictureColours& expected = expectedPicture(w);
      for (int r = 0; r < kPictureRows; ++r) {
        ASSERT_EQ(storedRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
        ASSERT_EQ(shownRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
      }
      EXPECT_EQ(RowEngine::workersBusy(), 0);
    }
  }
}

// Esc read after the k-th row leaves exactly k new rows; the rows the workers computed beyond
// them are neither drawn nor stored.
TEST_F(RenderPassThreaded, EscAfterRowKLeavesExactlyKNewRows) {
  struct Case {
    unsigned threads;
    int firstRow;
    int k;
  };
  const Case cases[] = {{1, 0, 1}, {8, 0, 1}, {8, 0, 5}, {1, 120, 4}, {8, 120, 4}, {8, 349, 1}};
  const PictureColours& expected = expectedPicture(kDefaultWindow);
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads) + ", first row " +
                 std::to_string(c.firstRow) + ", k " + std::to_string(c.k));
    setUpPass(kDefaultWindow, c.threads);
    fillRowsWithPattern();
    picture.linesDone = static_cast<std::int16_t>(c.firstRow);
    picture.unsaved = 0;
    escAtKeyTest(c.k);
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(picture.linesDone, c.firstRow + c.k);
    EXPECT_EQ(picture.unsaved, 1);
    EXPECT_EQ(RowEngine::workersBusy(), 0);
    for (int r = 0; r < kPictureRows; ++r) {
      const bool committed = r >= c.firstRow && r < c.firstRow + c.k;
      if (committed) {
        EXPECT_EQ(storedRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
        EXPECT_EQ(shownRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
      } else {
        EXPECT_TRUE(rowHoldsPattern(r)) << "row " << r;
        EXPECT_EQ(shownRow(r), RowColours{}) << "row " << r;
      }
    }
  }
}

TEST_F(RenderPassThreaded, ResumeAfterEscCompletesThePicture) {
  setUpPass(kBoundaryZoom, 8);
  picture.linesDone = 0;
  escAtKeyTest(3);
  EXPECT_EQ(pass(), 1);
  ASSERT_EQ(picture.linesDone, 3);
  escAtKeyTest(2);
  EXPECT_EQ(pass(), 1);
  ASSERT_EQ(picture.linesDone, 5);
  host.atKeyCheck = nullptr;
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(picture.linesDone, 350);
  const PictureColours& expected = expectedPicture(kBoundaryZoom);
  for (int r = 0; r < kPictureRows; ++r) {
    ASSERT_EQ(storedRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
    ASSERT_EQ(shownRow(r), expected[static_cast<std::size_t>(r)]) << "row " << r;
  }
}

}  // namespace
}  // namespace engine_test
