// The vector kernel in AVX-512: eight lanes a vector, four vectors in flight. Compiled for the
// processors that have AVX-512 F and DQ through target attributes, so the rest of the build stays
// for x86-64 in general; escape_row.cpp calls it only when the processor has them.
#include <immintrin.h>

#include <bit>
#include <cstdint>

#include "picture/escape_cycles.h"
#include "picture/escape_iteration.h"
#include "picture/escape_vector.h"
#include "picture/exact_step.h"
#include "picture/pixel_steps.h"

namespace {

#define SIMD_INLINE __attribute__((target("avx512f,avx512dq"), always_inline)) inline
#define KERNEL_TARGET __attribute__((target("avx512f,avx512dq")))

using V = __m512d;
using I = __m512i;
using M = __mmask8;
constexpr int kLanes = 8;
constexpr int kVectors = 4;

SIMD_INLINE V set1(double x) { return _mm512_set1_pd(x); }
SIMD_INLINE V zeroV() { return _mm512_setzero_pd(); }
SIMD_INLINE I set164(std::int64_t x) { return _mm512_set1_epi64(x); }
SIMD_INLINE V add(V a, V b) { return _mm512_add_pd(a, b); }
SIMD_INLINE V sub(V a, V b) { return _mm512_sub_pd(a, b); }
SIMD_INLINE V mul(V a, V b) { return _mm512_mul_pd(a, b); }
SIMD_INLINE V fmsub(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
SIMD_INLINE V fmadd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
SIMD_INLINE V vabs(V a) { return _mm512_abs_pd(a); }
SIMD_INLINE I asInt(V a) { return _mm512_castpd_si512(a); }
SIMD_INLINE V asDouble(I a) { return _mm512_castsi512_pd(a); }
SIMD_INLINE I add64(I a, I b) { return _mm512_add_epi64(a, b); }
SIMD_INLINE I sub64(I a, I b) { return _mm512_sub_epi64(a, b); }
SIMD_INLINE I and64(I a, I b) { return _mm512_and_si512(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
SIMD_INLINE M greaterEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
SIMD_INLINE M isZero(V a) { return _mm512_cmp_pd_mask(a, _mm512_setzero_pd(), _CMP_EQ_OQ); }
SIMD_INLINE M equal64(I a, I b) { return _mm512_cmpeq_epi64_mask(a, b); }
SIMD_INLINE M lessThan64(I a, I b) { return _mm512_cmplt_epi64_mask(a, b); }
SIMD_INLINE M maskAnd(M a, M b) { return static_cast<M>(a & b); }
SIMD_INLINE M maskOr(M a, M b) { return static_cast<M>(a | b); }
SIMD_INLINE unsigned maskBits(M a) { return a; }
SIMD_INLINE M maskFromBits(unsigned bits) { return static_cast<M>(bits); }
SIMD_INLINE V select(M m, V a, V b) { return _mm512_mask_blend_pd(m, b, a); }
SIMD_INLINE I select64(M m, I a, I b) { return _mm512_mask_blend_epi64(m, b, a); }
SIMD_INLINE void store(double* p, V a) { _mm512_store_pd(p, a); }
SIMD_INLINE V load(const double* p) { return _mm512_load_pd(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) { _mm512_store_si512(p, a); }
SIMD_INLINE I load64(const std::int64_t* p) { return _mm512_load_si512(p); }

#include "picture/escape_vector_body.inc"

}  // namespace

int escapeRowAvx512(const RowWindow& window, double ci, std::uint8_t* colours,
                    const std::atomic<bool>* cancel, RowPixels& pixels,
                    const KernelSettings& settings, KernelStats& stats) {
  return rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
