// The row engine under the rendering pass: worker threads compute the colour rows of a picture
// ahead of the pass, each into a buffer of its own, while the pass takes the rows strictly in
// order and does everything that touches the virtual PC itself (plotting, storing into the
// picture, the key test). Workers see only the RowWindow copied at the start; they never touch
// the picture record or the machine.
//
// Rows are handed to the workers in order from the engine's first row on, one row at a time to
// whichever worker is free, so a slow row never holds up the rows behind it on other threads. Each
// row has a buffer of its own, so workers may run ahead as far as the picture goes. A row that was
// computed but not taken when the pass stops is simply dropped with the engine. The buffers are
// the host's memory, not the virtual PC's: the program's memory budget does not change.
//
// With one thread (or when no worker can be started) there is no worker at all: each row is
// computed on the calling thread when it is asked for.
//
// Stopping: destroying the engine (or stop()) raises a flag that the workers check at every pixel
// that escapes, so each leaves its row within one pixel's iterations (at most maxIter steps of the
// pixels in flight), and then joins them all. No worker outlives the engine.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "picture/picture.h"

class RowEngine {
 public:
  // Starts computing rows firstRow .. 349 of the window on `threads` workers (at most one a row;
  // 0 counts as 1, and 1 starts none).
  RowEngine(const RowWindow& window, int firstRow, unsigned threads);
  ~RowEngine();

  RowEngine(const RowEngine&) = delete;
  RowEngine& operator=(const RowEngine&) = delete;

  // The 640 colour indices of `row` (top row 0), waiting until they are computed. Rows are asked
  // for in order, from firstRow on, each at most once (a row outside firstRow .. 349 gives a row of
  // zeros); the colours stay valid as long as the engine.
  const RowColours& row(int row);

  // Cancels the rows not yet finished and joins the workers. The engine gives no more rows.
  void stop();

  // Workers started (0 when the rows are computed on the calling thread).
  unsigned workerCount() const { return static_cast<unsigned>(workers_.size()); }

  // Rows the workers have finished so far.
  int rowsFinished() const;

  // Worker threads alive in the whole process, for checking that none outlives its engine.
  static int workersAlive();

 private:
  void work();

  const RowWindow window_;
  const int firstRow_;
  std::vector<std::thread> workers_;
  std::atomic<int> nextRow_;
  std::atomic<bool> cancelled_{false};
  // A buffer a picture row, each on cache lines of its own so that workers finishing neighbouring
  // rows never write to the same line.
  struct alignas(64) RowBuffer {
    RowColours colours;
  };
  std::vector<RowBuffer> buffers_;

  mutable std::mutex mutex_;
  std::condition_variable rowDone_;
  std::vector<bool> done_;  // guarded by mutex_
  int finished_ = 0;        // guarded by mutex_
};
