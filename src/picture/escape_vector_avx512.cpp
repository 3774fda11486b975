// The vector kernel in AVX-512: eight lanes a register, four registers stepped as one group.
// Compiled for the processors that have AVX-512 F and DQ through target attributes, so the rest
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

#define SIMD_INLINE __attribute__((target("avx512f,avx512dq"), always_inline)) inline
#define KERNEL_TARGET __attribute__((target("avx512f,avx512dq")))

// One register.
namespace one {

using V = __m512d;
using I = __m512i;
using M = __mmask8;
constexpr int kLanes = 8;

SIMD_INLINE V set1(double x) { return _mm512_set1_pd(x); }
SIMD_INLINE I set164(std::int64_t x) { return _mm512_set1_epi64(x); }
SIMD_INLINE V add(V a, V b) { return _mm512_add_pd(a, b); }
SIMD_INLINE V sub(V a, V b) { return _mm512_sub_pd(a, b); }
SIMD_INLINE V mul(V a, V b) { return _mm512_mul_pd(a, b); }
SIMD_INLINE V fmsub(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
SIMD_INLINE V fmadd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
SIMD_INLINE V vabs(V a) { return _mm512_abs_pd(a); }
// On doubles that are never negative (nor −0), whose bit patterns order as their values do: on
// the integer units, which the step leaves idle far more than the floating-point ones. (The
// masked forms with every lane set: the plain _mm512_max_epi64 and _mm512_min_epi64 start from
// an undefined vector, which GCC takes for an uninitialised read.)
SIMD_INLINE V maxOfNonnegative(V a, V b) {
  const I x = _mm512_castpd_si512(a);
  return _mm512_castsi512_pd(_mm512_mask_max_epi64(x, 0xFF, x, _mm512_castpd_si512(b)));
}
SIMD_INLINE V minOfNonnegative(V a, V b) {
  const I x = _mm512_castpd_si512(a);
  return _mm512_castsi512_pd(_mm512_mask_min_epi64(x, 0xFF, x, _mm512_castpd_si512(b)));
}
SIMD_INLINE M lessThanNonnegative(V a, V b) {
  return _mm512_cmplt_epi64_mask(_mm512_castpd_si512(a), _mm512_castpd_si512(b));
}
SIMD_INLINE V timesSignOf(V a, V b) {
  return _mm512_xor_pd(a, _mm512_and_pd(b, _mm512_set1_pd(-0.0)));
}
SIMD_INLINE I asInt(V a) { return _mm512_castpd_si512(a); }
SIMD_INLINE V asDouble(I a) { return _mm512_castsi512_pd(a); }
SIMD_INLINE I add64(I a, I b) { return _mm512_add_epi64(a, b); }
SIMD_INLINE I sub64(I a, I b) { return _mm512_sub_epi64(a, b); }
SIMD_INLINE I and64(I a, I b) { return _mm512_and_si512(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
SIMD_INLINE M greaterEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
SIMD_INLINE M isZero(V a) { return _mm512_cmp_pd_mask(a, _mm512_setzero_pd(), _CMP_EQ_OQ); }
SIMD_INLINE M equal64(I a, I b) { return _mm512_cmpeq_epi64_mask(a, b); }
SIMD_INLINE M lessEqual64(I a, I b) { return _mm512_cmple_epi64_mask(a, b); }
SIMD_INLINE M lessThan64(I a, I b) { return _mm512_cmplt_epi64_mask(a, b); }
SIMD_INLINE M maskAnd(M a, M b) { return static_cast<M>(a & b); }
SIMD_INLINE M maskOr(M a, M b) { return static_cast<M>(a | b); }
SIMD_INLINE M maskAndNot(M a, M b) { return static_cast<M>(a & ~b); }
SIMD_INLINE unsigned maskBits(M a) { return a; }
SIMD_INLINE M maskFromBits(unsigned bits) { return static_cast<M>(bits); }
SIMD_INLINE V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
SIMD_INLINE I select64(M m, I a, I b) { return _mm512_mask_blend_epi64(m, b, a); }
// Lane l of a, and a with the lanes of `lanes` (bits) replaced by x: through the registers, as a
// store of the vector followed by a load of a lane (or the reverse) would wait for the store to
// reach the cache.
// The masked form with every lane set: the plain _mm512_permutexvar_pd starts from an undefined
// vector, which GCC takes for an uninitialised read.
SIMD_INLINE double lane(V a, int l) {
  return _mm512_cvtsd_f64(_mm512_mask_permutexvar_pd(a, 0xFF, _mm512_set1_epi64(l), a));
}
SIMD_INLINE V withLanes(V a, unsigned lanes, double x) {
  return _mm512_mask_broadcastsd_pd(a, static_cast<M>(lanes), _mm_set_sd(x));
}
SIMD_INLINE void store(double* p, V a) { _mm512_store_pd(p, a); }
SIMD_INLINE V load(const double* p) { return _mm512_load_pd(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) { _mm512_store_si512(p, a); }
SIMD_INLINE I load64(const std::int64_t* p) { return _mm512_load_si512(p); }

}  // namespace one

// The kernel's lanes: four registers stepped as one.
namespace group {

constexpr int kVectors = 4;

// In this order: the interface on groups, the certified step on it, the lane loop.
#include "picture/escape_vector_group.inc"

#include "picture/escape_vector_step.inc"

#include "picture/escape_vector_body.inc"

}  // namespace group

}  // namespace

int escapeRowAvx512(const RowWindow& window, double ci, std::uint8_t* colours,
                    const std::atomic<bool>* cancel, RowPixels& pixels,
                    const KernelSettings& settings, KernelStats& stats) {
  return group::rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
