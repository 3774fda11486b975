#include "picture/row_engine.h"

#include <algorithm>
#include <system_error>

#include "picture/watch_for.h"
#include "platform/diagnostics.h"

namespace {

// The workers inside any engine: a plain count that owns nothing.
std::atomic<int> busyWorkers{0};

// Row r (0 at the top) counted from the bottom one.
int rowFromBottom(int row) { return (kPictureRows - 1) - row; }

}  // namespace

// Between engines the threads sleep on wake_ (after watching for the next job for a moment); an
// engine borrows them by posting itself as the job, and every thread then works in it once and
// goes back to sleep.
RowPool::~RowPool() { shutdown(); }

RowPool& RowPool::forProcess() {
  // Made once and never destroyed, so that it is reachable to the end and its threads are never
  // woken to be joined.
  static RowPool* const pool = new RowPool;
  return *pool;
}

void RowPool::shutdown() {
  const std::lock_guard<std::mutex> life(lifecycle_);
  stopThreads();
}

unsigned RowPool::lend(RowEngine* engine, unsigned workers) {
  const std::lock_guard<std::mutex> life(lifecycle_);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (job_ != nullptr) return 0;
  }
  if (wanted_ != workers) {
    stopThreads();
    wanted_ = workers;
    held_.store(static_cast<int>(workers));
  }
  // The first thread now, the others at the engine's next rows (startPending()).
  if (threads_.empty()) startThread();
  if (threads_.empty()) return 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    job_ = engine;
    lentTo_ = engine;
    posted_.store(++jobNumber_, std::memory_order_release);
  }
  // The threads wake each other, two by two (run()): each wake of a sleeping thread costs its
  // waker some microseconds (tens on a virtual machine), which the lender would otherwise spend
  // on all of them before it computes a row itself.
  wake_.notify_one();
  wake_.notify_one();
  return wanted_;
}

bool RowPool::startPending(const RowEngine* engine) {
  const std::lock_guard<std::mutex> life(lifecycle_);
  if (threads_.size() >= wanted_) return false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (lentTo_ != engine) return false;
  }
  startThread();
  return threads_.size() < wanted_;
}

void RowPool::withdraw(RowEngine* engine) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (job_ == engine) job_ = nullptr;
    if (lentTo_ == engine) lentTo_ = nullptr;
  }
  // The workers leave within a pixel's steps of the cancellation, or have left already.
  if (watchFor([&] { return engine->inside_.load(std::memory_order_acquire) == 0; })) return;
  std::unique_lock<std::mutex> lock(mutex_);
  left_.wait(lock, [&] { return engine->inside_.load(std::memory_order_acquire) == 0; });
}

// A new thread takes part in the job posted now, if any, and every later one.
void RowPool::startThread() {
  long seen = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    seen = jobNumber_ - 1;
  }
  // A thread the host refuses leaves the rows to the threads already started, and no more are
  // tried.
  try {
    threads_.emplace_back([this, seen] { run(seen); });
    alive_.fetch_add(1);
    started_.fetch_add(1);
  } catch (const std::system_error&) {
    wanted_ = static_cast<unsigned>(threads_.size());
    held_.store(static_cast<int>(wanted_));
  }
}

// An engine holding the pool is cancelled, so that its workers leave it within a pixel; it
// computes its remaining rows on its own thread.
void RowPool::stopThreads() {
  if (threads_.empty()) {
    wanted_ = 0;
    held_.store(0);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    quitting_.store(true, std::memory_order_release);
    if (job_ != nullptr) job_->poolStopping();
    job_ = nullptr;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  wanted_ = 0;
  held_.store(0);
  const std::lock_guard<std::mutex> lock(mutex_);
  quit_ = false;
  quitting_.store(false, std::memory_order_release);
  // An engine still holding the pool (it has not withdrawn, which it does under this mutex before
  // it ends) is told that no worker of the pool is left in it and that it must not come back.
  if (lentTo_ != nullptr) lentTo_->poolLeft_.store(true, std::memory_order_release);
  lentTo_ = nullptr;
}

// Each job posted after `seen`, until told to end. After a job the thread watches for the next
// one for a moment: a pass that follows at once (a poster's tiles, the benchmarks) finds it
// awake.
void RowPool::run(long seen) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!quit_ && jobNumber_ == seen) {
      lock.unlock();
      watchFor([&] {
        return quitting_.load(std::memory_order_acquire) ||
               posted_.load(std::memory_order_acquire) != seen;
      });
      lock.lock();
    }
    const auto posted = [&] { return quit_ || (job_ != nullptr && jobNumber_ != seen); };
    if (!posted()) {
      wake_.wait(lock, posted);
      // Woken for a job: wake two more sleepers (lend()), before entering the engine, so that
      // the engine's end never waits for these wakes.
      if (!quit_) {
        lock.unlock();
        wake_.notify_one();
        wake_.notify_one();
        lock.lock();
        if (!posted()) continue;
      }
    }
    if (quit_) break;
    seen = jobNumber_;
    RowEngine* engine = job_;
    engine->inside_.fetch_add(1, std::memory_order_relaxed);
    lock.unlock();
    busyWorkers.fetch_add(1);
    engine->work();
    busyWorkers.fetch_sub(1);
    lock.lock();
    if (engine->inside_.fetch_sub(1, std::memory_order_acq_rel) == 1) left_.notify_all();
  }
  lock.unlock();
  alive_.fetch_sub(1);
}

RowEngine::RowEngine(RowPool& pool, const RowWindow& window, int firstRow, unsigned threads,
                     RowSharing sharing)
    : window_(window),
      firstRow_(std::clamp(firstRow, 0, kPictureRows)),
      shareRows_(sharing == RowSharing::On),
      pool_(&pool),
      slots_(std::make_unique_for_overwrite<RowSlot[]>(kPictureRows)),
      nextRow_(firstRow_),
      asked_(firstRow_) {
  if (firstRow_ < kPictureRows && threads > 1) workers_ = pool_->lend(this, threads - 1);
  startsLeft_ = workers_ > 1;
}

RowEngine::RowEngine(RowPool* pool, const RowWindow& window, int firstRow, unsigned threads,
                     RowSharing sharing)
    : window_(window),
      firstRow_(std::clamp(firstRow, 0, kPictureRows)),
      shareRows_(sharing == RowSharing::On),
      slots_(std::make_unique_for_overwrite<RowSlot[]>(kPictureRows)),
      nextRow_(firstRow_),
      asked_(firstRow_) {
  if (firstRow_ >= kPictureRows || threads <= 1) return;
  pool_ = pool;
  if (pool_ == nullptr) {
    ownPool_ = std::make_unique<RowPool>();
    pool_ = ownPool_.get();
  }
  workers_ = pool_->lend(this, threads - 1);
  startsLeft_ = workers_ > 1;
}

RowEngine::~RowEngine() { stop(); }

void RowEngine::stop() {
  TROLLDYP_ASSERT(std::this_thread::get_id() == owner_,
                  "a row engine is stopped by the thread that made it");
  if (withdrawn_) return;
  withdrawn_ = true;
  cancelled_.store(true, std::memory_order_relaxed);
  if (workers_ > 0 && !poolLeft_.load(std::memory_order_acquire)) pool_->withdraw(this);
}

const RowColours& RowEngine::row(int row) {
  static const RowColours kNoRow{};
  TROLLDYP_ASSERT(std::this_thread::get_id() == owner_,
                  "a row engine's rows are asked for by the thread that made it");
  if (row < firstRow_ || row >= kPictureRows) return kNoRow;
  TROLLDYP_ASSERT(row > lastAsked_, "a row engine's rows are asked for in order, each once");
  lastAsked_ = row;
  RowSlot& slot = slots_[static_cast<std::size_t>(row)];
  asked_.store(row, std::memory_order_relaxed);
  if (startsLeft_)
    startsLeft_ =
        !withdrawn_ && !poolLeft_.load(std::memory_order_acquire) && pool_->startPending(this);
  if (slot.pixelsDone.load(std::memory_order_acquire) == kPictureColumns) return slot.colours;
  if (workers_ > 0 && !withdrawn_ && !cancelled_.load(std::memory_order_relaxed)) {
    // The pixels nobody has taken yet are computed here; those the workers have taken are
    // finished by them, unless the pool is shut down meanwhile. Without sharing, only a row no
    // worker has started is computed here, whole.
    if (slot.nextPixel.load(std::memory_order_relaxed) == 0) share(row, nullptr);
    const auto complete = [&] {
      return slot.pixelsDone.load(std::memory_order_acquire) == kPictureColumns ||
             cancelled_.load(std::memory_order_relaxed);
    };
    // While workers compute the row, the rows no one has started are computed here, whole and
    // one at a time: the row is then taken a little after it is complete instead of after the
    // wake-up of a sleeping thread, the time goes into the picture, and a row is split between
    // threads (each share ends with lanes idle while its last pixels run) only at the end.
    while (shareRows_ && !complete() && shareAhead()) {
    }
    if (shareRows_ && !complete()) share(row, nullptr);
    if (!watchFor(complete)) {
      std::unique_lock<std::mutex> lock(mutex_);
      waitingFor_ = row;
      rowDone_.wait(lock, complete);
      waitingFor_ = -1;
    }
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

int RowEngine::workersBusy() { return busyWorkers.load(); }

void RowEngine::work() {
  while (!cancelled_.load(std::memory_order_relaxed)) {
    const int row = nextRow_.fetch_add(1, std::memory_order_relaxed);
    if (row >= kPictureRows) break;
    if (!share(row, &cancelled_)) return;
  }
  // Every row is started: help with the rows that still have pixels to take, lowest first, as
  // the calling thread takes them in that order. The rows before the one it asked for last are
  // complete, and a row's pixels once all taken stay so.
  if (!shareRows_) return;
  for (int row = asked_.load(std::memory_order_relaxed);
       row < kPictureRows && !cancelled_.load(std::memory_order_relaxed); ++row) {
    if (slots_[static_cast<std::size_t>(row)].nextPixel.load(std::memory_order_relaxed) >=
        kPictureColumns)
      continue;
    if (!share(row, &cancelled_)) return;
  }
}

bool RowEngine::shareAhead() {
  if (nextRow_.load(std::memory_order_relaxed) >= kPictureRows) return false;
  const int row = nextRow_.fetch_add(1, std::memory_order_relaxed);
  if (row >= kPictureRows) return false;
  return share(row, &cancelled_);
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
