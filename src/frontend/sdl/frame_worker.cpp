/*
 * The state, guarded by the mutex, decides who may touch the unlocked data: the submitter owns the
 * snapshot while Idle, the worker owns snapshot and result while Rendering, and collect() takes
 * the result when Done. Frames must be submitted from one thread, because the state stays Idle
 * during the copy.
 */
#include "frontend/sdl/frame_worker.h"

namespace frontend::sdl {

FrameWorker::FrameWorker(const render::Fonts& fonts)
    : fonts_(fonts), snapshot_(std::make_unique<pc::Hardware>()), thread_([this] { run(); }) {}

FrameWorker::~FrameWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that the worker cannot miss it between testing its condition and
    // sleeping.
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool FrameWorker::idle() {
  std::lock_guard lock(mutex_);
  return state_ == State::Idle;
}

void FrameWorker::submit(const pc::Hardware& hardware, render::Phase phase) {
  std::unique_lock lock(mutex_);
  if (state_ != State::Idle) return;
  // The worker does not touch the snapshot while idle, so it is copied without holding it up.
  lock.unlock();
  *snapshot_ = hardware;
  lock.lock();
  phase_ = phase;
  stale_ = false;
  state_ = State::Rendering;
  lock.unlock();
  wake_.notify_one();
}

bool FrameWorker::collect(render::Frame& into) {
  std::lock_guard lock(mutex_);
  if (state_ != State::Done) return false;
  state_ = State::Idle;
  // A stale result is dropped, but the worker is idle again.
  if (stale_) return false;
  std::swap(into, result_);
  return true;
}

void FrameWorker::cancel() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Done) state_ = State::Idle;
  else if (state_ == State::Rendering) stale_ = true;
}

void FrameWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || state_ == State::Rendering; });
    if (stop_) return;
    const render::Phase phase = phase_;
    lock.unlock();
    render::renderFrame(*snapshot_, fonts_, phase, result_);
    lock.lock();
    state_ = State::Done;
  }
}

}  // namespace frontend::sdl
