// The reference loop of the benchmarks: the textbook escape-time iteration in plain doubles,
//     zi = fma(zr + zr, zi, ci),  zr = (zr² − zi²) + cr,  m = zr² + zi²,
// vectorised (AVX-512: 8 lanes, AVX2 with FMA: 4 lanes, else one pixel at a time), several
// vectors in flight, each lane refilled with the next pixel as soon as its pixel is done, on as
// many threads as asked. It is NOT exact (it rounds every operation to double, and its counts
// differ from the program's on some pixels) and is never used for pictures: it is the speed a
// plain loop reaches on these points, the measure the exact kernels' cost per iteration is given
// against (`vs_reference` in the benchmarks).
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "picture/escape_row.h"

namespace reference {

// The points of a picture the reference iterates: row k (counted from the bottom) of a picture
// `columns` wide has the points (x·dx + xMin) + i·(k·dy + yMin), x = 0 .. columns − 1.
struct ReferenceJob {
  RowWindow window;
  int columns;
  std::vector<int> rows;  // the rows k to take, in order
  std::atomic<std::size_t> nextRow{0};
};

// The pixels of the job one thread takes: a row at a time from the job's counter.
class ReferencePixels {
 public:
  explicit ReferencePixels(ReferenceJob& job) : job_(job), x_(job.columns) {}
  bool next(double& cr, double& ci) {
    if (x_ == job_.columns) {
      const std::size_t i = job_.nextRow.fetch_add(1, std::memory_order_relaxed);
      if (i >= job_.rows.size()) return false;
      ci_ = job_.rows[i] * job_.window.dy + job_.window.yMin;
      x_ = 0;
    }
    cr = x_ * job_.window.dx + job_.window.xMin;
    ci = ci_;
    ++x_;
    return true;
  }

 private:
  ReferenceJob& job_;
  int x_;
  double ci_ = 0;
};

#if defined(__x86_64__)
namespace avx512 {
#define SIMD_INLINE __attribute__((target("avx512f,avx512dq"), always_inline)) inline
#define KERNEL_TARGET __attribute__((target("avx512f,avx512dq"))) inline
using V = __m512d;
constexpr int kLanes = 8;
constexpr int kVectors = 4;
SIMD_INLINE V set1(double x) { return _mm512_set1_pd(x); }
SIMD_INLINE V add(V a, V b) { return _mm512_add_pd(a, b); }
SIMD_INLINE V sub(V a, V b) { return _mm512_sub_pd(a, b); }
SIMD_INLINE V mul(V a, V b) { return _mm512_mul_pd(a, b); }
SIMD_INLINE V fmadd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
SIMD_INLINE V load(const double* p) { return _mm512_load_pd(p); }
SIMD_INLINE void store(double* p, V a) { _mm512_store_pd(p, a); }
SIMD_INLINE unsigned atLeastBits(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
#include "reference_loop_body.inc"
#undef SIMD_INLINE
#undef KERNEL_TARGET
}  // namespace avx512

namespace avx2 {
#define SIMD_INLINE __attribute__((target("avx2,fma"), always_inline)) inline
#define KERNEL_TARGET __attribute__((target("avx2,fma"))) inline
using V = __m256d;
constexpr int kLanes = 4;
constexpr int kVectors = 3;
SIMD_INLINE V set1(double x) { return _mm256_set1_pd(x); }
SIMD_INLINE V add(V a, V b) { return _mm256_add_pd(a, b); }
SIMD_INLINE V sub(V a, V b) { return _mm256_sub_pd(a, b); }
SIMD_INLINE V mul(V a, V b) { return _mm256_mul_pd(a, b); }
SIMD_INLINE V fmadd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
SIMD_INLINE V load(const double* p) { return _mm256_load_pd(p); }
SIMD_INLINE void store(double* p, V a) { _mm256_store_pd(p, a); }
SIMD_INLINE unsigned atLeastBits(V a, V b) {
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_GE_OQ)));
}
#include "reference_loop_body.inc"
#undef SIMD_INLINE
#undef KERNEL_TARGET
}  // namespace avx2
#endif

// One pixel after the other, where there is no vector unit to use.
inline long long scalarLoop(ReferencePixels& pixels, double limit) {
  long long total = 0;
  double cr = 0, ci = 0;
  while (pixels.next(cr, ci)) {
    double zr = cr, zi = ci, x2 = cr * cr, y2 = ci * ci, n = 0;
    do {
      zi = std::fma(zr + zr, zi, ci);
      zr = (x2 - y2) + cr;
      x2 = zr * zr;
      y2 = zi * zi;
      n += 1;
    } while (x2 + y2 < 4 && n < limit);
    total += static_cast<long long>(n);
  }
  return total;
}

// The widest loop this processor runs.
inline long long pixelLoop(ReferencePixels& pixels, double limit) {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
    return avx512::laneLoop(pixels, limit);
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    return avx2::laneLoop(pixels, limit);
#endif
  return scalarLoop(pixels, limit);
}

// Threads kept between jobs, so that a job's time is the loop's, not the threads' start.
class ReferencePool {
 public:
  explicit ReferencePool(unsigned threads) {
    for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { serve(); });
  }
  ~ReferencePool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  ReferencePool(const ReferencePool&) = delete;
  ReferencePool& operator=(const ReferencePool&) = delete;

  unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

  // The job on every thread of the pool, the calling one included: the iterations taken.
  long long run(ReferenceJob& job) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      total_ = 0;
      busy_ = static_cast<int>(workers_.size());
      ++generation_;
    }
    wake_.notify_all();
    ReferencePixels pixels(job);
    const long long mine = pixelLoop(pixels, job.window.maxIter);
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return busy_ == 0; });
    return total_ + mine;
  }

 private:
  void serve() {
    long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      ReferenceJob& job = *job_;
      lock.unlock();
      ReferencePixels pixels(job);
      const long long n = pixelLoop(pixels, job.window.maxIter);
      lock.lock();
      total_ += n;
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  ReferenceJob* job_ = nullptr;
  long long total_ = 0;
  int busy_ = 0;
  long generation_ = 0;
  bool quit_ = false;
};

// The iterations the reference takes over rows `rows` (k, from the bottom) of a picture `columns`
// wide, on `threads` threads (a pool kept for later calls with as many threads).
inline long long referenceIterations(const RowWindow& window, int columns,
                                     const std::vector<int>& rows, unsigned threads) {
  static std::unique_ptr<ReferencePool> pool;
  if (!pool || pool->threads() != threads) {
    pool.reset();
    pool = std::make_unique<ReferencePool>(std::max(1u, threads));
  }
  ReferenceJob job{window, columns, rows};
  return pool->run(job);
}

}  // namespace reference
