// The rows of a picture of any size, computed on several threads a band ahead of the caller,
// who takes them strictly in order (to write them into a PNG as they come). Only the band is
// held: a ring of rows that the threads fill ahead and the caller empties, so memory stays
// bounded by the width, not the height. Rows are handed out and published without a lock; a
// thread that waits (the caller for its row, a worker for a free slot) watches for a moment and
// then sleeps, and is woken by the others only then (picture/watch_for.h).
//
// The pixel grid is the program's with the width and height in place of 640 and 350: pixel x of
// the row k rows above the bottom one is c = (x·dx + xMin) + i·(k·dy + yMin), with
// dx = (xMax − xMin) / width and dy = (yMax − yMin) / height, in the program's arithmetic. Rows
// of every width go through the program's row kernel as its settings choose it (kernel and cycle
// detection, kernel_choice.h), which gives the per-point kernel's bits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "picture/escape_row.h"
#include "tools/tool_common.h"

namespace tools {

// The window, steps and limit of a picture of this size.
RowWindow toolRowWindow(const PlaneWindow& plane, std::int16_t maxIter, int width, int height);

// The colours of row k from the bottom of a picture `width` pixels wide into colours[0..width).
void computeToolRow(const RowWindow& window, int width, int k, std::uint8_t* colours);

class BandRenderer {
 public:
  // Starts computing; `threads` 1 computes each row on the caller's thread when it is asked for.
  BandRenderer(const RowWindow& window, int width, int height, unsigned threads);
  ~BandRenderer();
  BandRenderer(const BandRenderer&) = delete;
  BandRenderer& operator=(const BandRenderer&) = delete;

  // Row r from the top (0 .. height − 1), asked in order, each once; its `width` colours stay
  // valid until the next call.
  const std::uint8_t* row(int r);

  // Rows held at once.
  int bandRows() const { return band_; }

 private:
  void work();

  const RowWindow window_;
  const int width_;
  const int height_;
  int band_ = 1;
  std::vector<std::uint8_t> rows_;  // band_ rows of width_ colours
  // The row each slot holds, or -1: published by the thread that computed it.
  std::unique_ptr<std::atomic<int>[]> ready_;
  std::atomic<int> nextRow_{0};    // the next row no thread has started
  std::atomic<int> taken_{0};      // rows below this one are written: their slots are free
  std::atomic<bool> quit_{false};  // set under mutex_
  // Who sleeps, so that the others wake them (and only then take the mutex): the row the caller
  // sleeps on (-1: none), and the workers sleeping for a free slot.
  std::atomic<int> callerSleepsOn_{-1};
  std::atomic<int> workersSleeping_{0};
  std::mutex mutex_;
  std::condition_variable rowReady_;  // the row the caller sleeps on was filled
  std::condition_variable slotFree_;  // the caller moved on, or the work ends
  std::vector<std::thread> threads_;
};

}  // namespace tools
