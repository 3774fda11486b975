// The page's warm-up of the escape kernels. A browser compiles a WebAssembly function when it is
// first called, quickly and plainly, and compiles it again, optimised, in the background once it
// has run for a while; until then it runs the plain code. The first picture a freshly opened page
// computes would pay for both, on every thread at once. So the threaded page runs the kernels once
// on a cheap window on a thread of its own while the program starts and waits at its first screen:
// the code, shared by every thread, is then compiled and optimised before the first picture needs
// it. The warm-up computes colours into a buffer of its own and touches nothing else: not the
// picture, not the machine, not the row pool.
#pragma once

#include <thread>

namespace frontend::web {

class KernelWarmUp {
 public:
  // Starts the warm-up on a thread of its own when the page computes on `threads` > 1 (the
  // one-thread page has no thread to spare and does without).
  explicit KernelWarmUp(unsigned threads);
  // Waits for the warm-up to end.
  ~KernelWarmUp();
  KernelWarmUp(const KernelWarmUp&) = delete;
  KernelWarmUp& operator=(const KernelWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace frontend::web
