#include "tools/movie_frames.h"

#include <algorithm>
#include <system_error>

#include "tools/band_renderer.h"

namespace tools {

namespace {

// Frames in flight: enough that the threads start the next frames while the caller encodes one
// and the last rows of a frame hold nobody up; no more than these bytes in all.
constexpr int kMostFramesInFlight = 6;
constexpr int kLeastFramesInFlight = 2;
constexpr std::size_t kMostFrameBytes = std::size_t{48} << 20;

RowWindow rowWindowOf(const MovieFrame& frame, int width, int height) {
  return toolRowWindow(frame.window, frame.maxIter, width, height);
}

}  // namespace

MovieFrames::MovieFrames(const MoviePlan& plan, int width, int height, unsigned threads)
    : plan_(plan), width_(width), height_(height) {
  const std::size_t frameBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const int workers = threads > 1 ? static_cast<int>(std::min(threads, 1024u)) : 0;
  if (workers > 0) {
    const int fit = static_cast<int>(std::max<std::size_t>(1, kMostFrameBytes / frameBytes));
    inFlight_ = std::max(1, std::min({kMostFramesInFlight, fit, plan.frameCount()}));
    inFlight_ = std::max(inFlight_, std::min(kLeastFramesInFlight, fit));
  }
  slots_.resize(static_cast<std::size_t>(inFlight_));
  for (Slot& slot : slots_) slot.pixels.resize(frameBytes);
  // A thread the host refuses leaves the rows to those started (or to the caller).
  try {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  }
}

MovieFrames::~MovieFrames() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  slotFree_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void MovieFrames::computeRow(Slot& slot, int row) {
  std::uint8_t* colours =
      slot.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
  computeToolRow(slot.window, width_, height_ - 1 - row, colours);
}

void MovieFrames::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  const int frames = plan_.frameCount();
  for (;;) {
    slotFree_.wait(
        lock, [&] { return quit_ || nextFrame_ >= frames || nextFrame_ < taken_ + inFlight_; });
    if (quit_ || nextFrame_ >= frames) return;
    const int frame = nextFrame_;
    const int row = nextRow_;
    Slot& slot = slots_[static_cast<std::size_t>(frame % inFlight_)];
    if (row == 0) {
      slot.frame = frame;
      slot.rowsLeft = height_;
      slot.window = rowWindowOf(plan_.frame(frame), width_, height_);
    }
    if (++nextRow_ == height_) {
      nextRow_ = 0;
      ++nextFrame_;
    }
    lock.unlock();
    computeRow(slot, row);
    lock.lock();
    if (--slot.rowsLeft == 0) frameDone_.notify_all();
  }
}

const std::uint8_t* MovieFrames::frame(int index) {
  Slot& slot = slots_[static_cast<std::size_t>(index % inFlight_)];
  if (threads_.empty()) {
    slot.window = rowWindowOf(plan_.frame(index), width_, height_);
    for (int row = 0; row < height_; ++row) computeRow(slot, row);
    return slot.pixels.data();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // The frames before this one are encoded: their slots may be filled again.
  if (index > taken_) {
    taken_ = index;
    slotFree_.notify_all();
  }
  frameDone_.wait(lock, [&] { return slot.frame == index && slot.rowsLeft == 0; });
  return slot.pixels.data();
}

}  // namespace tools
