#include "picture/escape_row.h"

#include <fpu_control.h>

#include <algorithm>

#include "picture/escape_iteration.h"
#include "picture/pixel_steps.h"

namespace {

// Pixels in flight at once. One step of a pixel is a chain of some 35 cycles (products, sums,
// and each rounding to double through memory); with eight chains interleaved the x87 units and
// stores, not the chains, set the pace. A lane's state stays in the first-level cache, and the
// row's last pixels are not left running alone for long.
constexpr int kLanes = 8;

// One pixel in flight: the point c, the stored doubles of the iteration and the count.
// After advance(), zr and zi hold z(n+1), m holds |z(n)|² and t holds 2·zr(n), each rounded to
// double from its extended result when it was stored here.
struct Lane {
  double zr;
  double zi;
  double m;
  double t;
  double cr;
  int n;
  int x;
};

// Takes a lane from z(n) to z(n+1), and gives |z(n)|² on the way. These are the lines of the
// per-point kernel's step, with the same roundings:
//   t = zr·2                       stored as a double
//   m = zr·zr + zi·zi              stored as a double (of the z the step starts from)
//   zr = (zr·zr − zi·zi) + cr      stored as a double
//   zi = t·zi + ci                 stored as a double, with the zi from before the step
// The per-point kernel computes m at the end of one step from the z it has just stored, and the
// next step begins with the products zr·zr and zi·zi of that same z; here both uses share one
// evaluation of each product, which is the same extended value. The stored results, and so every
// count, are bit for bit the per-point kernel's.
//
// Written in x87 instructions because the compiler, asked for the same in C++, rounds each
// result through a stack slot of its own and then copies it into the lane: half as many stores
// again, and some 40% slower. The x87 stack is empty before and after.
inline void advance(Lane& lane, const double& ci) {
  asm("fldl    %[zr]\n\t"          // zr
      "fld     %%st(0)\n\t"        // zr, zr
      "fadd    %%st(0), %%st\n\t"  // zr·2, zr
      "fstpl   %[t]\n\t"           // zr                      t = zr·2, as a double
      "fmul    %%st(0), %%st\n\t"  // zr·zr
      "fldl    %[zi]\n\t"          // zi, zr·zr
      "fmul    %%st(0), %%st\n\t"  // zi·zi, zr·zr
      "fld     %%st(1)\n\t"        // zr·zr, zi·zi, zr·zr
      "fadd    %%st(1), %%st\n\t"  // zr·zr + zi·zi, zi·zi, zr·zr
      "fstpl   %[m]\n\t"           // zi·zi, zr·zr            m, as a double
      "fsubrp  %%st, %%st(1)\n\t"  // zr·zr − zi·zi
      "faddl   %[cr]\n\t"          // (zr·zr − zi·zi) + cr
      "fldl    %[t]\n\t"           // t, new zr
      "fmull   %[zi]\n\t"          // t·zi, new zr
      "faddl   %[ci]\n\t"          // t·zi + ci, new zr
      "fstpl   %[zi]\n\t"          // new zr                  zi, as a double
      "fstpl   %[zr]\n\t"          //                         zr, as a double
      : [zr] "+m"(lane.zr), [zi] "+m"(lane.zi), [m] "=m"(lane.m), [t] "=m"(lane.t)
      : [cr] "m"(lane.cr), [ci] "m"(ci)
      : "st", "st(1)", "st(2)");
}

// z = c, and the first step, which every pixel takes when maxIter > 0 (m starts at 0, so the
// test before it always passes). The m of z = c that advance() also gives is not used.
inline void startPixel(Lane& lane, int x, const RowWindow& window, const double& ci) {
  lane.cr = columnReal(x, window.dx, window.xMin);
  lane.zr = lane.cr;
  lane.zi = ci;
  lane.x = x;
  advance(lane, ci);
  lane.n = 1;
}

// The arithmetic above needs the x87 unit at extended precision (64-bit significand), rounding
// to nearest, with every exception masked: the state a Linux thread starts with. Whatever state
// the calling thread is in, the row is computed in that one and the caller's comes back after.
class ExtendedPrecision {
 public:
  ExtendedPrecision() {
    _FPU_GETCW(saved_);
    fpu_control_t wanted = _FPU_DEFAULT;
    _FPU_SETCW(wanted);
  }
  ~ExtendedPrecision() { _FPU_SETCW(saved_); }
  ExtendedPrecision(const ExtendedPrecision&) = delete;
  ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

 private:
  fpu_control_t saved_;
};

// The pixels of a row that one call computes, in order: either the whole row, or the batches it
// takes from a row shared with other threads. Each counts the pixels it has handed out.
class WholeRow {
 public:
  int next() { return x_ < kPictureColumns ? x_++ : -1; }
  int handedOut() const { return x_; }

 private:
  int x_ = 0;
};

class SharedRow {
 public:
  explicit SharedRow(std::atomic<int>& nextPixel) : nextPixel_(nextPixel) {}
  int next() {
    if (from_ == to_) {
      // A row whose pixels are all taken is left without writing to the shared counter.
      const int seen = nextPixel_.load(std::memory_order_relaxed);
      if (seen >= kPictureColumns) return -1;
      const int batch =
          std::clamp((kPictureColumns - seen) / 16, kSharedPixelsLeast, kSharedPixelsMost);
      from_ = nextPixel_.fetch_add(batch, std::memory_order_relaxed);
      if (from_ >= kPictureColumns) {
        from_ = to_;
        return -1;
      }
      to_ = std::min(from_ + batch, kPictureColumns);
      handedOut_ += to_ - from_;
    }
    return from_++;
  }
  int handedOut() const { return handedOut_; }

 private:
  std::atomic<int>& nextPixel_;
  int from_ = 0;
  int to_ = 0;
  int handedOut_ = 0;
};

// The lanes over the pixels that a Pixels made from `source` gives (a local of its own, so that
// the stores of colours cannot be taken to change it and it stays in registers). Returns the
// number of pixels stored, or -1 when cancelled.
template <class Pixels, class... Source>
int computePixels(const RowWindow& window, int k, RowColours& colours,
                  const std::atomic<bool>* cancel, Source&... source) {
  const ExtendedPrecision precision;
  const double ci = rowImaginary(k, window.dy, window.yMin);
  const auto maxIter = window.maxIter;
  Pixels pixels(source...);
  // With no step allowed every count is 0 and every colour 0.
  if (maxIter <= 0) {
    for (int x = pixels.next(); x >= 0; x = pixels.next()) colours[static_cast<std::size_t>(x)] = 0;
    return pixels.handedOut();
  }

  Lane lanes[kLanes];
  int active = 0;
  for (int x = 0; active < kLanes && (x = pixels.next()) >= 0;)
    startPixel(lanes[active++], x, window, ci);

  // Each visit to a lane: with n steps taken, the per-point kernel's two tests (|z(n)|² >= 4,
  // n >= maxIter) decide whether the pixel is finished with count n, else step n + 1 is kept.
  // advance() computes z(n+1) together with |z(n)|², before the test; a pixel that turns out to
  // be finished simply drops that z.
  while (active > 0) {
    for (int i = 0; i < active;) {
      Lane& lane = lanes[i];
      // The step that is taken is by far the common case, and the registers are kept for it.
      if (lane.n < maxIter) [[likely]] {
        advance(lane, ci);
        if (!(lane.m >= 4)) [[likely]] {
          ++lane.n;
          ++i;
          continue;
        }
      }
      colours[static_cast<std::size_t>(lane.x)] = static_cast<std::uint8_t>(
          escapeColourOfCount(static_cast<std::int16_t>(lane.n), maxIter));
      if (cancel && cancel->load(std::memory_order_relaxed)) return -1;
      const int x = pixels.next();
      if (x >= 0) {
        startPixel(lane, x, window, ci);
        ++i;
      } else {
        // No pixel is left to start: the last lane moves into this slot and is visited here next.
        lane = lanes[--active];
      }
    }
  }
  // Every pixel handed out has been stored.
  return pixels.handedOut();
}

}  // namespace

bool escapeRowColours(const RowWindow& window, int k, RowColours& colours,
                      const std::atomic<bool>* cancel) {
  return computePixels<WholeRow>(window, k, colours, cancel) == kPictureColumns;
}

int escapeRowShare(const RowWindow& window, int k, RowColours& colours, std::atomic<int>& nextPixel,
                   const std::atomic<bool>* cancel) {
  return computePixels<SharedRow>(window, k, colours, cancel, nextPixel);
}
