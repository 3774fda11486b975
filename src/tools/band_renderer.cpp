#include "tools/band_renderer.h"

#include <algorithm>
#include <system_error>

#include "numeric/extended.h"
#include "picture/watch_for.h"

namespace tools {

namespace {

// Rows held ahead per thread, and the least in all: enough that no thread waits for the writer
// while the rows' times differ; and the most bytes the band may hold.
constexpr int kRowsPerThread = 16;
constexpr int kLeastBand = 16;
constexpr std::size_t kMostBandBytes = std::size_t{32} << 20;

}  // namespace

RowWindow toolRowWindow(const PlaneWindow& plane, std::int16_t maxIter, int width, int height) {
  using numeric::Ext;
  RowWindow window{};
  window.xMin = plane.xMin;
  window.yMin = plane.yMin;
  window.dx = static_cast<double>((Ext(plane.xMax) - Ext(plane.xMin)) / Ext(width));
  window.dy = static_cast<double>((Ext(plane.yMax) - Ext(plane.yMin)) / Ext(height));
  window.maxIter = maxIter;
  return window;
}

void computeToolRow(const RowWindow& window, int width, int k, std::uint8_t* colours) {
  escapeWideRow(window, k, width, colours);
}

BandRenderer::BandRenderer(const RowWindow& window, int width, int height, unsigned threads)
    : window_(window), width_(width), height_(height) {
  const int workers = threads > 1 ? static_cast<int>(std::min(threads, 1024u)) : 0;
  const int mostRows = static_cast<int>(std::max<std::size_t>(1, kMostBandBytes / width_));
  band_ = std::min({height_, std::max(kLeastBand, workers * kRowsPerThread), mostRows});
  rows_.resize(static_cast<std::size_t>(band_) * static_cast<std::size_t>(width_));
  ready_ = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(band_));
  for (int i = 0; i < band_; ++i) ready_[static_cast<std::size_t>(i)].store(-1);
  // A thread the host refuses leaves the rows to those started (or to the caller).
  try {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  }
}

BandRenderer::~BandRenderer() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_.store(true);
  }
  slotFree_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BandRenderer::work() {
  for (;;) {
    const int r = nextRow_.fetch_add(1);
    if (r >= height_) return;
    // Row r's slot is free once the caller has taken the row a band before it.
    const auto free = [&] { return quit_.load() || r < taken_.load() + band_; };
    if (!watchFor(free)) {
      std::unique_lock<std::mutex> lock(mutex_);
      workersSleeping_.fetch_add(1);
      slotFree_.wait(lock, free);
      workersSleeping_.fetch_sub(1);
    }
    if (quit_.load()) return;
    std::uint8_t* colours = rows_.data() + static_cast<std::size_t>(r % band_) * width_;
    computeToolRow(window_, width_, height_ - 1 - r, colours);
    ready_[static_cast<std::size_t>(r % band_)].store(r);
    if (callerSleepsOn_.load() == r) {
      const std::lock_guard<std::mutex> lock(mutex_);
      rowReady_.notify_one();
    }
  }
}

const std::uint8_t* BandRenderer::row(int r) {
  std::uint8_t* colours = rows_.data() + static_cast<std::size_t>(r % band_) * width_;
  if (threads_.empty()) {
    computeToolRow(window_, width_, height_ - 1 - r, colours);
    return colours;
  }
  // The rows before r are written: their slots may be filled again.
  if (r > taken_.load(std::memory_order_relaxed)) {
    taken_.store(r);
    if (workersSleeping_.load() > 0) {
      const std::lock_guard<std::mutex> lock(mutex_);
      slotFree_.notify_all();
    }
  }
  const auto ready = [&] { return ready_[static_cast<std::size_t>(r % band_)].load() == r; };
  if (!watchFor(ready)) {
    std::unique_lock<std::mutex> lock(mutex_);
    callerSleepsOn_.store(r);
    rowReady_.wait(lock, ready);
    callerSleepsOn_.store(-1);
  }
  return colours;
}

}  // namespace tools
