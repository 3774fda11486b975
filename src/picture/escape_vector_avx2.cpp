// The vector kernel in AVX2 with FMA: four lanes a register, three registers stepped as one
// group. Compiled for the processors that have AVX2 and FMA through target attributes, so the rest
// of the build stays for x86-64 in general; escape_row.cpp calls it only when the processor has
// them.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "picture/escape_cycles.h"
#include "picture/escape_iteration.h"
#include "picture/escape_vector.h"
#include "picture/exact_step.h"
#include "picture/pixel_steps.h"

namespace {

#define SIMD_INLINE __attribute__((target("avx2,fma"), always_inline)) inline
#define KERNEL_TARGET __attribute__((target("avx2,fma")))

// A mask is a vector of lanes all ones or all zeros, as the comparisons give it.
// One register.
namespace one {

using V = __m256d;
using I = __m256i;
using M = __m256d;
constexpr int kLanes = 4;

SIMD_INLINE V set1(double x) { return _mm256_set1_pd(x); }
SIMD_INLINE I set164(std::int64_t x) { return _mm256_set1_epi64x(x); }
SIMD_INLINE V add(V a, V b) { return _mm256_add_pd(a, b); }
SIMD_INLINE V sub(V a, V b) { return _mm256_sub_pd(a, b); }
SIMD_INLINE V mul(V a, V b) { return _mm256_mul_pd(a, b); }
SIMD_INLINE V fmsub(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
SIMD_INLINE V fmadd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
SIMD_INLINE V vabs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
// On doubles that are never negative: AVX2 has no 64-bit integer maximum, so the usual ones.
SIMD_INLINE V maxOfNonnegative(V a, V b) { return _mm256_max_pd(a, b); }
SIMD_INLINE V minOfNonnegative(V a, V b) { return _mm256_min_pd(a, b); }
SIMD_INLINE M lessThanNonnegative(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
SIMD_INLINE V timesSignOf(V a, V b) {
  return _mm256_xor_pd(a, _mm256_and_pd(b, _mm256_set1_pd(-0.0)));
}
SIMD_INLINE I asInt(V a) { return _mm256_castpd_si256(a); }
SIMD_INLINE V asDouble(I a) { return _mm256_castsi256_pd(a); }
SIMD_INLINE I add64(I a, I b) { return _mm256_add_epi64(a, b); }
SIMD_INLINE I sub64(I a, I b) { return _mm256_sub_epi64(a, b); }
SIMD_INLINE I and64(I a, I b) { return _mm256_and_si256(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
SIMD_INLINE M greaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
SIMD_INLINE M isZero(V a) { return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ); }
SIMD_INLINE M equal64(I a, I b) { return _mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b)); }
SIMD_INLINE M lessThan64(I a, I b) { return _mm256_castsi256_pd(_mm256_cmpgt_epi64(b, a)); }
SIMD_INLINE M lessEqual64(I a, I b) {
  return _mm256_castsi256_pd(_mm256_xor_si256(_mm256_cmpgt_epi64(a, b), _mm256_set1_epi64x(-1)));
}
SIMD_INLINE M maskAnd(M a, M b) { return _mm256_and_pd(a, b); }
SIMD_INLINE M maskOr(M a, M b) { return _mm256_or_pd(a, b); }
SIMD_INLINE M maskAndNot(M a, M b) { return _mm256_andnot_pd(b, a); }
SIMD_INLINE unsigned maskBits(M a) { return static_cast<unsigned>(_mm256_movemask_pd(a)); }
SIMD_INLINE M maskFromBits(unsigned bits) {
  const I lane = _mm256_setr_epi64x(1, 2, 4, 8);
  const I set = _mm256_and_si256(_mm256_set1_epi64x(bits), lane);
  return _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane));
}
SIMD_INLINE V select(M m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
SIMD_INLINE I select64(M m, I a, I b) {
  return _mm256_castpd_si256(_mm256_blendv_pd(_mm256_castsi256_pd(b), _mm256_castsi256_pd(a), m));
}
// Lane l of a, and a with the lanes of `lanes` (bits) replaced by x: through the registers, as a
// store of the vector followed by a load of a lane (or the reverse) would wait for the store to
// reach the cache.
SIMD_INLINE double lane(V a, int l) {
  const __m256i words = _mm256_set1_epi64x((std::int64_t{2 * l + 1} << 32) | (2 * l));
  return _mm256_cvtsd_f64(_mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(a), words)));
}
SIMD_INLINE V withLanes(V a, unsigned lanes, double x) {
  const I lane = _mm256_setr_epi64x(1, 2, 4, 8);
  const I set = _mm256_and_si256(_mm256_set1_epi64x(lanes), lane);
  return _mm256_blendv_pd(a, _mm256_set1_pd(x), _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane)));
}
SIMD_INLINE void store(double* p, V a) { _mm256_store_pd(p, a); }
SIMD_INLINE V load(const double* p) { return _mm256_load_pd(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(p), a);
}
SIMD_INLINE I load64(const std::int64_t* p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

}  // namespace one

// The kernel's lanes: three registers stepped as one.
namespace group {

constexpr int kVectors = 3;

// In this order: the interface on groups, the certified step on it, the lane loop.
#include "picture/escape_vector_group.inc"

#include "picture/escape_vector_step.inc"

#include "picture/escape_vector_body.inc"

}  // namespace group

}  // namespace

int escapeRowAvx2(const RowWindow& window, double ci, std::uint8_t* colours,
                  const std::atomic<bool>* cancel, RowPixels& pixels,
                  const KernelSettings& settings, KernelStats& stats) {
  return group::rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
