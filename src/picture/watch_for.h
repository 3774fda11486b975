// Waiting for another thread without sleeping at once: the waits of the row engine and the band
// renderer are mostly a few microseconds (the last pixels of a row, the next row, workers
// leaving), far shorter than the tens of microseconds a sleeping thread takes to run again once
// woken. A wait watches for what it waits for a moment (kWatch) and sleeps only after that.
#pragma once

#include <chrono>

inline constexpr auto kWatch = std::chrono::microseconds(200);

// A hint to the processor that this thread only waits.
inline void relaxWhileWatching() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Watches `done` for kWatch at most; true when it became true.
template <class Done>
bool watchFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (unsigned i = 0;; ++i) {
    if (done()) return true;
    relaxWhileWatching();
    if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return done();
  }
}
