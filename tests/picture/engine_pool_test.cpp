// The row pool's lifetime: started at the first engine that needs it, reused by later engines and
// rendering passes, replaced when a machine with another thread count asks for rows, left intact
// by an exit that unwinds a pass, and joined at a shutdown and when its owner ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine_pictures.h"
#include "picture/row_engine.h"
#include "render_fixture.h"
#include "shell/commands/show_picture.h"

namespace engine_test {
namespace {

void expectRowsOfWindow(RowEngine& engine, const TestWindow& w, int firstRow) {
  for (int row = firstRow; row < 350; ++row)
    ASSERT_EQ(engine.row(row), perPointRow(w, row)) << "row " << row;
}

class RowPoolThreaded : public ::testing::Test {
 protected:
  RowPool pool;

  int rowPoolThreads() const { return pool.threads(); }
  long rowPoolThreadsStarted() const { return pool.threadsStarted(); }
  void rowPoolShutdown() { pool.shutdown(); }
};

TEST_F(RowPoolThreaded, StartsAtTheFirstEngineThatNeedsItAndIsReused) {
  ASSERT_EQ(rowPoolThreads(), 0);
  {
    RowEngine alone(pool, rowWindow(kDefaultWindow), 340, 1);
    expectRowsOfWindow(alone, kDefaultWindow, 340);
  }
  EXPECT_EQ(rowPoolThreads(), 0);

  const long before = rowPoolThreadsStarted();
  for (int engineNumber = 0; engineNumber < 3; ++engineNumber) {
    SCOPED_TRACE("engine " + std::to_string(engineNumber));
    {
      RowEngine engine(pool, rowWindow(kBoundaryZoom), 300, 5);
      EXPECT_EQ(engine.workerCount(), 4u);
      expectRowsOfWindow(engine, kBoundaryZoom, 300);
    }
    // Between engines the threads sleep in the pool; none is left in an engine.
    EXPECT_EQ(rowPoolThreads(), 4);
    EXPECT_EQ(rowPoolThreadsStarted(), before + 4);
    EXPECT_EQ(RowEngine::workersBusy(), 0);
  }
}

TEST_F(RowPoolThreaded, AnotherThreadCountReplacesThePool) {
  const long before = rowPoolThreadsStarted();
  struct Case {
    unsigned threads;
    int poolThreads;
    long started;  // since the test began
  };
  // One thread needs no pool and leaves it as it is.
  const Case cases[] = {{5, 4, 4}, {3, 2, 6}, {3, 2, 6}, {1, 2, 6}, {8, 7, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads));
    {
      RowEngine engine(pool, rowWindow(kDefaultWindow), 320, c.threads);
      expectRowsOfWindow(engine, kDefaultWindow, 320);
    }
    EXPECT_EQ(rowPoolThreads(), c.poolThreads);
    EXPECT_EQ(rowPoolThreadsStarted(), before + c.started);
  }
}

TEST_F(RowPoolThreaded, ShutdownJoinsTheThreadsAndTheNextEngineStartsThemAgain) {
  {
    RowEngine engine(pool, rowWindow(kDefaultWindow), 0, 4);
    EXPECT_EQ(engine.row(0), perPointRow(kDefaultWindow, 0));
  }
  ASSERT_EQ(rowPoolThreads(), 3);
  rowPoolShutdown();
  EXPECT_EQ(rowPoolThreads(), 0);
  rowPoolShutdown();  // a second time: nothing to do
  EXPECT_EQ(rowPoolThreads(), 0);

  RowEngine engine(pool, rowWindow(kBoundaryZoom), 200, 4);
  EXPECT_EQ(engine.workerCount(), 3u);
  EXPECT_EQ(rowPoolThreads(), 3);
  expectRowsOfWindow(engine, kBoundaryZoom, 200);
}

// A shutdown while an engine holds the pool cancels the rows its workers are on: the rows around
// the real axis of this window lie wholly inside the set, where at the largest limit each takes
// tens of milliseconds of one core (x87 kernel, no cycle detection), and none of them is finished.
// The engine then computes the rows it still needs on its own thread, and the next engine gets a
// new pool.
TEST_F(RowPoolThreaded, ShutdownWhileAnEngineHoldsThePoolCancelsItsWorkers) {
  const SlowRows slow;
  const TestWindow deep{"deep, largest limit", -0.3, 0.1, -0.2, 0.2, 32767};
  RowEngine held(pool, rowWindow(deep), 170, 5);
  ASSERT_EQ(held.workerCount(), 4u);
  rowPoolShutdown();
  EXPECT_EQ(rowPoolThreads(), 0);
  EXPECT_EQ(RowEngine::workersBusy(), 0);
  EXPECT_EQ(held.rowsFinished(), 0);

  RowEngine engine(pool, rowWindow(kBoundaryZoom), 100, 4);
  EXPECT_EQ(engine.workerCount(), 3u);
  EXPECT_EQ(engine.row(100), perPointRow(kBoundaryZoom, 100));
  rowPoolShutdown();
  expectRowsOfWindow(engine, kBoundaryZoom, 101);
}

// A shutdown from another thread while the engine's thread computes and waits for its rows: at
// whatever moment it comes, every row is the per-point kernel's.
TEST_F(RowPoolThreaded, ShutdownFromAnotherThreadWhileRowsAreAwaitedLosesNoRow) {
  const TestWindow deep{"deep, limit 2000", -0.3, 0.1, -0.2, 0.2, 2000};
  for (int delayMicroseconds : {0, 500, 3000}) {
    SCOPED_TRACE("shutdown after " + std::to_string(delayMicroseconds) + " us");
    RowEngine engine(pool, rowWindow(deep), 340, 4);
    ASSERT_EQ(engine.workerCount(), 3u);
    std::thread stopper([this, delayMicroseconds] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
      rowPoolShutdown();
    });
    expectRowsOfWindow(engine, deep, 340);
    stopper.join();
    EXPECT_EQ(rowPoolThreads(), 0);
  }
}

// The pool serves one engine at a time: an engine made while it is lent computes its rows alone.
TEST_F(RowPoolThreaded, AnEngineMadeWhileThePoolIsLentComputesItsRowsAlone) {
  RowEngine first(pool, rowWindow(kDefaultWindow), 0, 4);
  ASSERT_EQ(first.workerCount(), 3u);
  {
    RowEngine second(pool, rowWindow(kBoundaryZoom), 330, 4);
    EXPECT_EQ(second.workerCount(), 0u);
    expectRowsOfWindow(second, kBoundaryZoom, 330);
  }
  expectRowsOfWindow(first, kDefaultWindow, 0);
  first.stop();
  RowEngine third(pool, rowWindow(kDefaultWindow), 340, 4);
  EXPECT_EQ(third.workerCount(), 3u);
}

// The owner ends the pool with its threads asleep, or at work in an engine: they are joined,
// and the engine computes the rest of its rows on its own thread.
TEST(RowPoolEndThreaded, TheOwnerEndingThePoolJoinsItsThreads) {
  const int busyBefore = RowEngine::workersBusy();
  {
    RowPool pool;
    {
      RowEngine engine(pool, rowWindow(kDefaultWindow), 0, 6);
      for (int row = 0; row < 350; ++row) engine.row(row);
    }
    EXPECT_EQ(pool.threads(), 5);
  }
  const SlowRows slow;
  const TestWindow deep{"deep", -0.3, 0.1, -0.2, 0.2, 32767};
  auto pool = std::make_unique<RowPool>();
  RowEngine held(*pool, rowWindow(deep), 340, 6);
  EXPECT_EQ(held.workerCount(), 5u);
  pool.reset();
  EXPECT_EQ(RowEngine::workersBusy(), busyBefore);
  EXPECT_EQ(held.rowsFinished(), 0);
}

// An engine made without a pool starts workers of its own and ends them with itself.
TEST(RowPoolEndThreaded, AnEngineWithoutAPoolInUseHasWorkersOfItsOwn) {
  RowEngine engine(rowWindow(kBoundaryZoom), 340, 4);
  EXPECT_EQ(engine.workerCount(), 3u);
  expectRowsOfWindow(engine, kBoundaryZoom, 340);
}

// Rows computed without sharing a row's pixels between threads are the same.
TEST(RowPoolEndThreaded, RowsWithoutSharingMatchThePerPointKernel) {
  RowPool pool;
  RowEngine engine(pool, rowWindow(kBoundaryZoom), 0, 5, RowSharing::Off);
  EXPECT_EQ(engine.workerCount(), 4u);
  expectRowsOfWindow(engine, kBoundaryZoom, 0);
}

// Rendering passes on freshly booted machines that lend the pool: it follows each machine's
// thread count.
class RowPoolPassThreaded : public RenderTest {
 protected:
  void TearDown() override {
    RenderTest::TearDown();
    pc::boot({});  // no machine is left lending the pool, which ends with the fixture
  }

  RowPool pool;

  int rowPoolThreads() const { return pool.threads(); }
  long rowPoolThreadsStarted() const { return pool.threadsStarted(); }
  void rowPoolShutdown() { pool.shutdown(); }

  // A fresh machine with `threads`, set up as the fixture sets up its own, showing window w.
  void bootWith(unsigned threads, const TestWindow& w) {
    startRendering({.adapter = pc::AdapterKind::Ega, .threads = threads, .rowPool = &pool});
    picture.xMin = w.xMin;
    picture.xMax = w.xMax;
    picture.yMin = w.yMin;
    picture.yMax = w.yMax;
    picture.maxIter = w.maxIter;
    ASSERT_EQ(egaOpen(), 0);
  }
  static int pass() {
    return renderPass(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax));
  }

  void expectPicture(const TestWindow& w) {
    for (int r = 0; r < kPictureRows; ++r) {
      const RowColours expected = perPointRow(w, r);
      ASSERT_EQ(storedRow(r), expected) << "row " << r;
      ASSERT_EQ(shownRow(r), expected) << "row " << r;
    }
  }
};

TEST_F(RowPoolPassThreaded, EachFreshMachinesThreadCountIsUsed) {
  rowPoolShutdown();
  struct Case {
    unsigned threads;
    int poolThreads;
  };
  const Case cases[] = {{4, 3}, {4, 3}, {6, 5}, {1, 5}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads));
    bootWith(c.threads, kBoundaryZoom);
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(picture.linesDone, 350);
    expectPicture(kBoundaryZoom);
    EXPECT_EQ(rowPoolThreads(), c.poolThreads);
    EXPECT_EQ(RowEngine::workersBusy(), 0);
  }
}

// An exit requested while the pass runs (the host ends the run at a key test) unwinds through
// the engine: its workers leave it, and the pool serves the next pass as before.
TEST_F(RowPoolPassThreaded, AnExitUnwindingThePassLeavesThePoolReusable) {
  bootWith(5, kDeepWindow);
  int keyTests = 0;
  host.atKeyCheck = [&] {
    if (++keyTests == 3) throw pc::ExitRequest{3};
  };
  try {
    pass();
    ADD_FAILURE() << "the pass ended without the exit";
  } catch (const pc::ExitRequest& request) {
    EXPECT_EQ(request.code, 3);
  }
  EXPECT_EQ(RowEngine::workersBusy(), 0);
  EXPECT_EQ(rowPoolThreads(), 4);
  const long started = rowPoolThreadsStarted();

  host.atKeyCheck = nullptr;
  picture.linesDone = 0;
  EXPECT_EQ(pass(), 0);
  expectPicture(kDeepWindow);
  EXPECT_EQ(rowPoolThreadsStarted(), started);
}

}  // namespace
}  // namespace engine_test
