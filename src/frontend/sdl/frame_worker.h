// Renders frames on a thread of its own, from a copy of the machine's hardware (its memory image
// and adapter), so that while the program computes its thread pays only for the copy and
// never for the rendering.
//
// One frame at a time: submit() when idle(), collect() the result later. A result that cancel()
// made stale is never handed out.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "platform/machine.h"

namespace frontend::sdl {

class FrameWorker {
 public:
  // `fonts` must outlive the worker.
  explicit FrameWorker(const render::Fonts& fonts);
  FrameWorker(const FrameWorker&) = delete;
  FrameWorker& operator=(const FrameWorker&) = delete;
  ~FrameWorker();

  // No frame is being rendered or waiting to be collected.
  bool idle();
  // Copies the hardware and renders its screen in `phase`. Does nothing unless idle().
  void submit(const pc::Hardware& hardware, render::Phase phase);
  // Swaps the finished frame into `into`; false when none is ready.
  bool collect(render::Frame& into);
  // The frame being rendered now is not wanted any more.
  void cancel();

 private:
  enum class State { Idle, Rendering, Done };
  void run();

  const render::Fonts& fonts_;
  std::unique_ptr<pc::Hardware> snapshot_;
  render::Phase phase_;
  render::Frame result_;
  std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Idle;
  bool stale_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace frontend::sdl
