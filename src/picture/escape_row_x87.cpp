// The x87 row kernel: eight pixels of a row in flight on the x87 unit, in inline assembly. Only
// where the picture's extended type is the x87 unit itself (numeric/extended.h).
#include "numeric/extended.h"

#ifdef TROLLDYP_X87_EXTENDED

#include "picture/escape_cycles.h"
#include "picture/escape_iteration.h"
#include "picture/escape_row_kernels.h"
#include "picture/pixel_steps.h"
#include "picture/row_pixels.h"

namespace {

// Pixels in flight at once. One step of a pixel is a chain of some 35 cycles (products, sums,
// and each rounding to double through memory); with eight chains interleaved the x87 units and
// stores, not the chains, set the pace. A lane's state stays in the first-level cache, and the
// row's last pixels are not left running alone for long.
constexpr int kLanes = 8;

// With cycle detection the pair is compared with the checkpoint only after every
// kSamplePeriod-th step: the comparison's loads and tests on every step cost the kernel about a
// sixth of its speed where few orbits repeat, and a cycle is found at most a few periods later.
constexpr int kSamplePeriod = 8;

// One pixel in flight: the point c, the stored doubles of the iteration and the count.
// After advance(), zr and zi hold z(n+1), m holds |z(n)|² and t holds 2·zr(n), each rounded to
// double from its extended result when it was stored here. With cycle detection, `checkpoint`
// holds the pair after step 1, then after the last sample step kSamplePeriod·2^j <= n.
struct Lane {
  double zr;
  double zi;
  double m;
  double t;
  double cr;
  int n;
  int x;
  PairBits checkpoint;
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

// The pair advance() stored, as bit patterns held in integer registers. Read as two 8-byte
// integers, each is forwarded from its own x87 store; the compiler would otherwise copy both with
// one 16-byte read, which cannot be forwarded and waits until the stores retire.
inline PairBits storedPair(const Lane& lane) {
  PairBits pair = pairBits(lane.zr, lane.zi);
  asm("" : "+r"(pair.re), "+r"(pair.im));
  return pair;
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
  lane.checkpoint = storedPair(lane);
}

// The lanes over the pixels that `pixels` gives. Returns the number of pixels stored, or -1 when
// cancelled. Steps taken and pixels ended by a cycle are added to `stats`.
template <bool kCycles>
int lanePixels(const RowWindow& window, double ci, std::uint8_t* colours,
               const std::atomic<bool>* cancel, RowPixels& pixels, KernelStats& stats) {
  const auto maxIter = window.maxIter;
  long long iterations = 0;
  long long cycled = 0;
  long long saved = 0;
  Lane lanes[kLanes];
  int active = 0;
  for (int x = 0; active < kLanes && (x = pixels.next()) >= 0;)
    startPixel(lanes[active++], x, window, ci);

  // Each visit to a lane: with n steps taken, the per-point kernel's two tests (|z(n)|² >= 4,
  // n >= maxIter) decide whether the pixel is finished with count n, else step n + 1 is kept.
  // advance() computes z(n+1) together with |z(n)|², before the test; a pixel that turns out to
  // be finished simply drops that z.
  //
  // With cycle detection the pair z(n+1), when n + 1 is a multiple of kSamplePeriod, is compared
  // with the checkpoint z(i), 1 <= i <= n, as soon as it is kept: |z(1)|² .. |z(n)|² are then
  // known to be below 4, and a match means the orbit repeats from z(i) on without ever escaping,
  // so the count is maxIter. The checkpoint follows Brent's method on the samples z(P), z(2P),
  // z(3P), ... (P = kSamplePeriod), the orbit of the P-th iterate of the step: it moves to the
  // sample when the number of samples is a power of two, and so finds every cycle that the
  // samples enter, as every cycle of the step is one of that iterate. Only when a cycle is found
  // changes, never a count.
  while (active > 0) {
    for (int i = 0; i < active;) {
      Lane& lane = lanes[i];
      // The step that is taken is by far the common case, and the registers are kept for it.
      if (lane.n < maxIter) [[likely]] {
        advance(lane, ci);
        if (!(lane.m >= 4)) [[likely]] {
          ++lane.n;
          if constexpr (kCycles) {
            if ((lane.n & (kSamplePeriod - 1)) == 0) [[unlikely]] {
              // A match gives the count maxIter, and the next visit finishes the pixel with it.
              const PairBits now = storedPair(lane);
              if (((now.re ^ lane.checkpoint.re) | (now.im ^ lane.checkpoint.im)) == 0)
                  [[unlikely]] {
                ++cycled;
                saved += maxIter - lane.n;
                lane.n = maxIter;
              } else if (checkpointStep(static_cast<std::uint32_t>(lane.n / kSamplePeriod)))
                  [[unlikely]] {
                lane.checkpoint = now;
              }
            }
          }
          ++i;
          continue;
        }
      }
      iterations += lane.n;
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
  stats.iterations += iterations - saved;
  stats.cycled += cycled;
  stats.iterationsSaved += saved;
  // Every pixel handed out has been stored.
  return pixels.handedOut();
}

}  // namespace

int x87RowPixels(const RowWindow& window, double ci, std::uint8_t* colours,
                 const std::atomic<bool>* cancel, RowPixels& pixels, bool cycles,
                 KernelStats& stats) {
  if (cycles) return lanePixels<true>(window, ci, colours, cancel, pixels, stats);
  return lanePixels<false>(window, ci, colours, cancel, pixels, stats);
}

#endif
