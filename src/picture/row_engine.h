// The row engine under the rendering pass: threads compute the colour rows of a picture ahead of
// the pass, into buffers of the engine's own, while the pass takes the rows strictly in order and
// does everything that touches the virtual PC itself (plotting, storing into the picture, the key
// test). The threads see only the RowWindow copied at the start; they never touch the picture
// record or the machine.
//
// Of the `threads` an engine is given, threads - 1 are workers of a row pool and one is the
// calling thread. A pool is an object that its owner holds: its threads are started at the first
// engine that borrows them and kept for every later engine; between engines they sleep. An engine
// that asks for another number of threads than the pool has replaces them with as many as it
// needs. The lender starts one thread, and one more at each of the engine's first rows, so that
// the first rows are computed while the next threads start (each start costs the starting thread
// some tens of microseconds, and the new thread runs only after a while) instead of after all of
// them. The pool's owner ends it (shutdown() or its destructor), which joins the threads. The
// program's pool (RowPool::forProcess()) lives as long as the process and is never ended: its
// threads, asleep between passes, end with the process, which spares waking and joining them
// (and unmapping their stacks, each a round of every core on a virtual machine) at every exit.
// It is lent to the machine that the program or a tool boots (pc::MachineConfig::rowPool), whose
// rendering passes borrow it; an engine made without a pool starts workers of its own and ends
// them with itself.
//
// Rows are handed to the workers in order from the engine's first row on, one row at a time to
// whichever worker is free, so a slow row never holds up the rows behind it on other threads. The
// pixels of a row are taken a few at a time by whoever computes them, so a row can be shared:
// a worker that finds no row left to start helps with the lowest row still having pixels to
// take, and the calling thread, asked for a row that is not finished yet, computes pixels of
// that very row instead of waiting while any are left; when none is left, but workers still hold
// some, it computes the next rows no thread has started, one at a time, until its row is complete
// (a wait of its own would last little longer than the last pixels, but a thread put to sleep
// takes tens of microseconds to run again, on every row). So the last rows of a picture are
// spread over every thread, and the calling thread is never idle while there is work. Every pixel
// is computed by the same kernel, so who computed it changes no bit. Threads that wait (for a
// row, for workers to leave, for the next engine) watch for a moment before they sleep.
//
// Each row has a buffer of its own, so workers may run ahead as far as the picture goes. A row
// that was computed but not taken when the pass stops is simply dropped with the engine. The
// buffers are the host's memory, not the virtual PC's: the program's memory budget does not
// change.
//
// With one thread (or when the pool can start no worker, or is lent to another engine) there is
// no worker at all: each row is computed on the calling thread when it is asked for.
//
// Sharing a row's pixels between threads can be switched off (RowSharing::Off, for the
// benchmark that shows what it gains): then each row is computed by the one worker that started
// it, and the calling thread only waits.
//
// Stopping: destroying the engine (or stop()) raises a flag that the workers check at every pixel
// they finish, so each leaves the engine within one pixel's iterations (at most maxIter steps of
// the pixels in flight), and then waits until every worker has left it. No worker touches an
// engine after its stop(); the workers go back to sleep in the pool.
//
// An engine is driven by the thread that made it: row(), stop() and the destructor are called
// from that thread only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "picture/picture.h"

class RowEngine;

enum class RowSharing : bool { Off, On };

// Worker threads that engines borrow, one engine at a time. Between engines they sleep.
class RowPool {
 public:
  RowPool() = default;
  // Ends the pool as shutdown() does.
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // The pool that lives as long as the process, never ended (see above).
  static RowPool& forProcess();

  // Threads the pool holds at this moment, those its engine starts at its next rows included (0
  // before the first engine that needs them and after a shutdown), and threads started since the
  // pool was made (unchanged while they are reused).
  int threads() const { return held_.load(); }
  long threadsStarted() const { return started_.load(); }

  // Ends the threads and joins them. An engine holding the pool is cancelled (its workers leave
  // it within one pixel's iterations), computes its remaining rows on its own thread and never
  // touches the pool again, so the pool may end before it. The next engine with more than one
  // thread starts the threads again.
  void shutdown();

 private:
  friend class RowEngine;
  // Lends the pool, with `workers` threads, to `engine`; returns the threads lent (0 when the
  // pool is lent already or no thread could be started).
  unsigned lend(RowEngine* engine, unsigned workers);
  // No worker enters `engine` from now on; returns when none is inside it any more.
  void withdraw(RowEngine* engine);
  // Starts one more of the threads lent to `engine` that are not started yet; false when none is
  // left to start (or the pool is no longer lent to it).
  bool startPending(const RowEngine* engine);
  void startThread();   // with lifecycle_ held
  void stopThreads();   // with lifecycle_ held
  void run(long seen);  // a thread of the pool

  std::mutex lifecycle_;              // serialises lending, replacing and shutting down
  std::vector<std::thread> threads_;  // guarded by lifecycle_
  unsigned wanted_ = 0;               // guarded by lifecycle_: the threads the pool is to hold
  std::mutex mutex_;
  std::condition_variable wake_;  // a job was posted, or the threads are to end
  std::condition_variable left_;  // a worker left its engine
  RowEngine* job_ = nullptr;      // guarded by mutex_: the engine the threads work in
  RowEngine* lentTo_ = nullptr;   // guarded by mutex_: the engine holding the pool
  long jobNumber_ = 0;            // guarded by mutex_: counts the jobs posted
  bool quit_ = false;             // guarded by mutex_
  // jobNumber_ and quit_ as the threads may watch them without the mutex for a moment after a
  // job, before they go to sleep: set together with them.
  std::atomic<long> posted_{0};
  std::atomic<bool> quitting_{false};
  std::atomic<int> alive_{0};
  std::atomic<int> held_{0};  // wanted_, for threads()
  std::atomic<long> started_{0};
};

class RowEngine {
 public:
  // Starts computing rows firstRow .. 349 of the window on `threads` threads in all, the calling
  // thread included (0 counts as 1, and 1 lends no worker), borrowing the workers from `pool`.
  RowEngine(RowPool& pool, const RowWindow& window, int firstRow, unsigned threads,
            RowSharing sharing = RowSharing::On);
  // The same borrowing from `pool`, or with workers of its own when it is nullptr.
  RowEngine(RowPool* pool, const RowWindow& window, int firstRow, unsigned threads,
            RowSharing sharing = RowSharing::On);
  // The same with workers of its own.
  RowEngine(const RowWindow& window, int firstRow, unsigned threads,
            RowSharing sharing = RowSharing::On)
      : RowEngine(nullptr, window, firstRow, threads, sharing) {}
  ~RowEngine();

  RowEngine(const RowEngine&) = delete;
  RowEngine& operator=(const RowEngine&) = delete;

  // The 640 colour indices of `row` (top row 0), computing what is left of it here and then
  // waiting until it is complete. Rows are asked for in order, from firstRow on, each at most once
  // (a row outside firstRow .. 349 gives a row of zeros); the colours stay valid as long as the
  // engine.
  const RowColours& row(int row);

  // Cancels the rows not yet finished and waits until no worker is inside the engine any more.
  // Rows asked for afterwards are computed on the calling thread.
  void stop();

  // Pool workers lent to this engine (0 when the rows are computed on the calling thread alone).
  unsigned workerCount() const { return workers_; }

  // Rows completed by the threads sharing the work so far (a row computed on the calling thread
  // alone, with one thread or after a stop, is not counted).
  int rowsFinished() const { return finished_.load(std::memory_order_acquire); }

  // Pool workers inside any engine at this moment, in the whole process; 0 once every engine has
  // been stopped.
  static int workersBusy();

 private:
  friend class RowPool;

  // A row's buffer, with its shared counters on a cache line of their own and its colours on
  // lines of their own, so that threads taking pixels never write to the lines of another row.
  struct alignas(64) RowSlot {
    std::atomic<int> nextPixel{0};   // first pixel not yet taken by a thread
    std::atomic<int> pixelsDone{0};  // pixels whose colour is stored; the row is complete at 640
    alignas(64) RowColours colours;
  };

  // What a pool worker does in the engine: rows in order while any is left, then help with the
  // rows still in work. Returns when nothing is left to take or the engine was stopped.
  void work();
  // Computes pixels of `row` until none is left to take there. False when cancelled.
  bool share(int row, const std::atomic<bool>* cancel);
  // The calling thread computes the next row no thread has started; false when there is none (or
  // the engine was cancelled).
  bool shareAhead();
  void rowComplete(int row);
  // The pool is shut down while lent to this engine: the workers are cancelled, and the calling
  // thread, if it waits, computes the row itself.
  void poolStopping();

  // What the threads only read while they work, and the cancel flag they test at every pixel
  // that escapes: kept apart from the counters below, which are written all the time, so that
  // the test costs no cache miss.
  const RowWindow window_;
  const int firstRow_;
  const bool shareRows_;
  std::unique_ptr<RowPool> ownPool_;  // the workers of its own, when no pool was lent
  RowPool* pool_ = nullptr;
  unsigned workers_ = 0;
  bool withdrawn_ = false;   // stop() has run (the owning thread's own flag)
  bool startsLeft_ = false;  // the owning thread's own: the pool has threads to start for it
  const std::thread::id owner_ = std::this_thread::get_id();  // the thread that drives the engine
  int lastAsked_ = -1;  // the owning thread's own: the last row of the picture row() was asked for
  std::unique_ptr<RowSlot[]> slots_;
  std::atomic<bool> cancelled_{false};
  // The pool joined its threads while lent to this engine: the engine never touches it again.
  std::atomic<bool> poolLeft_{false};

  alignas(64) std::atomic<int> nextRow_;  // the next row no worker has started
  alignas(64) std::atomic<int> asked_;    // the row the calling thread asked for last
  alignas(64) std::atomic<int> finished_{0};
  // Pool workers in work() now: changed under the pool's mutex, read without it by a withdrawal
  // that watches it for a moment before it sleeps.
  std::atomic<int> inside_{0};

  // The calling thread sleeps here when every pixel of the row it waits for is taken by workers.
  alignas(64) std::mutex mutex_;
  std::condition_variable rowDone_;
  int waitingFor_ = -1;  // guarded by mutex_: the row the calling thread sleeps on, or -1
};
