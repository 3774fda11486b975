#include "picture/row_engine.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// The worker threads that every engine borrows. Between engines they sleep on `wake`; an engine
// lends them by posting itself as the job, and every thread then works in it once and goes back
// to sleep. Only one engine holds the pool at a time.
struct RowPool {
  std::mutex lifecycle;              // serialises lending, replacing and shutting down
  std::vector<std::thread> threads;  // guarded by lifecycle

  std::mutex mutex;
  std::condition_variable wake;  // a job was posted, or the threads are to end
  std::condition_variable left;  // a worker left its engine
  RowEngine* job = nullptr;      // guarded by mutex: the engine the threads work in
  long jobNumber = 0;            // guarded by mutex: counts the jobs posted
  bool quit = false;             // guarded by mutex

  std::atomic<int> alive{0};
  std::atomic<long> started{0};
  std::atomic<int> busy{0};

  ~RowPool() {
    const std::lock_guard<std::mutex> life(lifecycle);
    stopThreads();
  }

  // Lends the pool, with `workers` threads, to `engine`; returns the threads lent (0 when the
  // pool is lent already or no thread could be started).
  unsigned lend(RowEngine* engine, unsigned workers) {
    const std::lock_guard<std::mutex> life(lifecycle);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (job != nullptr) return 0;
    }
    if (threads.size() != workers) {
      stopThreads();
      startThreads(workers);
    }
    if (threads.empty()) return 0;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      job = engine;
      ++jobNumber;
    }
    wake.notify_all();
    return static_cast<unsigned>(threads.size());
  }

  // No worker enters `engine` from now on; returns when none is inside it any more.
  void withdraw(RowEngine* engine) {
    std::unique_lock<std::mutex> lock(mutex);
    if (job == engine) job = nullptr;
    left.wait(lock, [&] { return engine->inside_ == 0; });
  }

  // With lifecycle held.
  void startThreads(unsigned count) {
    long seen = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      seen = jobNumber;
    }
    threads.reserve(count);
    // A thread the host refuses leaves the rows to the threads already started.
    try {
      while (threads.size() < count) {
        threads.emplace_back([this, seen] { run(seen); });
        alive.fetch_add(1);
        started.fetch_add(1);
      }
    } catch (const std::system_error&) {
    }
  }

  // With lifecycle held. An engine holding the pool is cancelled, so that its workers leave it
  // within a pixel; it computes its remaining rows on its own thread.
  void stopThreads() {
    if (threads.empty()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      quit = true;
      if (job != nullptr) job->poolStopping();
      job = nullptr;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    const std::lock_guard<std::mutex> lock(mutex);
    quit = false;
  }

  // A thread of the pool: each job posted after `seen`, until told to end.
  void run(long seen) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return quit || (job != nullptr && jobNumber != seen); });
      if (quit) break;
      seen = jobNumber;
      RowEngine* engine = job;
      ++engine->inside_;
      lock.unlock();
      busy.fetch_add(1);
      engine->work();
      busy.fetch_sub(1);
      lock.lock();
      if (--engine->inside_ == 0) left.notify_all();
    }
    lock.unlock();
    alive.fetch_sub(1);
  }
};

namespace {

RowPool pool;

// Row r (0 at the top) counted from the bottom one.
int rowFromBottom(int row) { return (kPictureRows - 1) - row; }

}  // namespace

RowEngine::RowEngine(const RowWindow& window, int firstRow, unsigned threads)
    : window_(window),
      firstRow_(std::clamp(firstRow, 0, kPictureRows)),
      slots_(std::make_unique_for_overwrite<RowSlot[]>(kPictureRows)),
      nextRow_(firstRow_),
      asked_(firstRow_) {
  if (firstRow_ < kPictureRows && threads > 1) workers_ = pool.lend(this, threads - 1);
}

RowEngine::~RowEngine() { stop(); }

void RowEngine::stop() {
  if (withdrawn_) return;
  withdrawn_ = true;
  cancelled_.store(true, std::memory_order_relaxed);
  if (workers_ > 0) pool.withdraw(this);
}

const RowColours& RowEngine::row(int row) {
  static const RowColours kNoRow{};
  if (row < firstRow_ || row >= kPictureRows) return kNoRow;
  RowSlot& slot = slots_[static_cast<std::size_t>(row)];
  asked_.store(row, std::memory_order_relaxed);
  if (slot.pixelsDone.load(std::memory_order_acquire) == kPictureColumns) return slot.colours;
  if (workers_ > 0 && !withdrawn_ && !cancelled_.load(std::memory_order_relaxed)) {
    // The pixels nobody has taken yet are computed here; those the workers have taken are
    // finished by them, unless the pool is shut down meanwhile.
    share(row, nullptr);
    std::unique_lock<std::mutex> lock(mutex_);
    waitingFor_ = row;
    rowDone_.wait(lock, [&] {
      return slot.pixelsDone.load(std::memory_order_acquire) == kPictureColumns ||
             cancelled_.load(std::memory_order_relaxed);
    });
    waitingFor_ = -1;
    if (slot.pixelsDone.load(std::memory_order_acquire) == kPictureColumns) return slot.colours;
  }
  // No worker computes it (one thread, or the engine or the pool was stopped, perhaps in the
  // middle of this row): once no worker is inside any more, the whole row here.
  stop();
  escapeRowColours(window_, rowFromBottom(row), slot.colours);
  slot.pixelsDone.store(kPictureColumns, std::memory_order_relaxed);
  return slot.colours;
}

void RowEngine::poolStopping() {
  cancelled_.store(true, std::memory_order_relaxed);
  { const std::lock_guard<std::mutex> lock(mutex_); }
  rowDone_.notify_all();
}

int RowEngine::workersBusy() { return pool.busy.load(); }

void RowEngine::work() {
  while (!cancelled_.load(std::memory_order_relaxed)) {
    const int row = nextRow_.fetch_add(1, std::memory_order_relaxed);
    if (row >= kPictureRows) break;
    if (!share(row, &cancelled_)) return;
  }
  // Every row is started: help with the rows that still have pixels to take, lowest first, as
  // the calling thread takes them in that order. The rows before the one it asked for last are
  // complete, and a row's pixels once all taken stay so.
  for (int row = asked_.load(std::memory_order_relaxed);
       row < kPictureRows && !cancelled_.load(std::memory_order_relaxed); ++row) {
    if (slots_[static_cast<std::size_t>(row)].nextPixel.load(std::memory_order_relaxed) >=
        kPictureColumns)
      continue;
    if (!share(row, &cancelled_)) return;
  }
}

bool RowEngine::share(int row, const std::atomic<bool>* cancel) {
  RowSlot& slot = slots_[static_cast<std::size_t>(row)];
  const int stored =
      escapeRowShare(window_, rowFromBottom(row), slot.colours, slot.nextPixel, cancel);
  if (stored < 0) return false;
  // The thread whose pixels make the row whole publishes it; the counter orders every sharer's
  // stores before the calling thread's reads.
  if (stored > 0 &&
      slot.pixelsDone.fetch_add(stored, std::memory_order_acq_rel) + stored == kPictureColumns)
    rowComplete(row);
  return true;
}

void RowEngine::rowComplete(int row) {
  finished_.fetch_add(1, std::memory_order_release);
  bool waiting = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting = waitingFor_ == row;
  }
  if (waiting) rowDone_.notify_one();
}

int rowPoolThreads() { return pool.alive.load(); }

long rowPoolThreadsStarted() { return pool.started.load(); }

void rowPoolShutdown() {
  const std::lock_guard<std::mutex> life(pool.lifecycle);
  pool.stopThreads();
}
