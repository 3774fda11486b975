#include "picture/row_engine.h"

#include <algorithm>
#include <system_error>

namespace {

std::atomic<int> aliveWorkers{0};

// Row r (0 at the top) counted from the bottom one.
int rowFromBottom(int row) { return (kPictureRows - 1) - row; }

}  // namespace

RowEngine::RowEngine(const RowWindow& window, int firstRow, unsigned threads)
    : window_(window),
      firstRow_(std::clamp(firstRow, 0, kPictureRows)),
      nextRow_(firstRow_),
      buffers_(kPictureRows),
      done_(kPictureRows, false) {
  const unsigned rowsLeft = static_cast<unsigned>(kPictureRows - firstRow_);
  const unsigned wanted = std::min(std::max(threads, 1u), rowsLeft);
  if (wanted <= 1) return;
  workers_.reserve(wanted);
  // A thread the host refuses leaves the rows to the workers already started, or, when there
  // are none, to the calling thread.
  try {
    while (workers_.size() < wanted) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  }
}

RowEngine::~RowEngine() { stop(); }

void RowEngine::stop() {
  cancelled_.store(true, std::memory_order_relaxed);
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

const RowColours& RowEngine::row(int row) {
  static const RowColours kNoRow{};
  if (row < firstRow_ || row >= kPictureRows) return kNoRow;
  RowColours& colours = buffers_[static_cast<std::size_t>(row)].colours;
  if (!workers_.empty() && !cancelled_.load(std::memory_order_relaxed)) {
    std::unique_lock<std::mutex> lock(mutex_);
    rowDone_.wait(lock, [&] { return bool(done_[static_cast<std::size_t>(row)]); });
    return colours;
  }
  // No worker computes it (one thread, or the engine was stopped): compute it here, unless a
  // worker finished it before it stopped.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_[static_cast<std::size_t>(row)]) return colours;
  }
  escapeRowColours(window_, rowFromBottom(row), colours);
  return colours;
}

int RowEngine::rowsFinished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

int RowEngine::workersAlive() { return aliveWorkers.load(); }

void RowEngine::work() {
  aliveWorkers.fetch_add(1);
  while (!cancelled_.load(std::memory_order_relaxed)) {
    const int row = nextRow_.fetch_add(1, std::memory_order_relaxed);
    if (row >= kPictureRows) break;
    RowColours& colours = buffers_[static_cast<std::size_t>(row)].colours;
    if (!escapeRowColours(window_, rowFromBottom(row), colours, &cancelled_)) break;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[static_cast<std::size_t>(row)] = true;
      ++finished_;
    }
    rowDone_.notify_one();
  }
  aliveWorkers.fetch_sub(1);
}
