// The pixels of a row that one kernel call computes, in order: either the whole row (the
// picture's 640 columns, or any number of columns), or the batches it takes from a picture row
// shared with other threads. Counts the pixels it has handed out.
// A local of the kernel's lane loop, so that the stores of colours cannot be taken to change it.
#pragma once

#include <algorithm>
#include <atomic>

#include "picture/escape_row.h"

class RowPixels {
 public:
  // The whole row of the picture.
  RowPixels() = default;
  // The whole row of a picture `columns` pixels wide (columns >= 0).
  explicit RowPixels(int columns) : columns_(columns) {}
  // A row shared through its counter of the first pixel not yet taken.
  explicit RowPixels(std::atomic<int>& nextPixel) : shared_(&nextPixel) {}

  int next() {
    if (from_ == to_ && !refill()) return -1;
    return from_++;
  }
  int handedOut() const { return handedOut_; }

 private:
  bool refill() {
    if (!shared_) {
      if (to_ >= columns_) return false;
      from_ = 0;
      to_ = columns_;
      handedOut_ = columns_;
      return true;
    }
    // A row whose pixels are all taken is left without writing to the shared counter.
    const int seen = shared_->load(std::memory_order_relaxed);
    if (seen >= kPictureColumns) return false;
    const int batch =
        std::clamp((kPictureColumns - seen) / 16, kSharedPixelsLeast, kSharedPixelsMost);
    const int from = shared_->fetch_add(batch, std::memory_order_relaxed);
    if (from >= kPictureColumns) return false;
    from_ = from;
    to_ = std::min(from + batch, kPictureColumns);
    handedOut_ += to_ - from_;
    return true;
  }

  std::atomic<int>* shared_ = nullptr;
  int columns_ = kPictureColumns;  // the whole row's width (a shared row has the picture's)
  int from_ = 0;
  int to_ = 0;
  int handedOut_ = 0;
};
