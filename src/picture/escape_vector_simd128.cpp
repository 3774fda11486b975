// The vector kernel in WebAssembly SIMD (simd128), the web build's: two lanes a register, three
// registers stepped as one group. The exact fallback is the software extended type's step
// (exact_step.h). Compiled with -msimd128 (web/web.cmake); every browser since 2021 runs it.
//
// WebAssembly has no fused multiply-add, which the certified step (escape_vector_step.inc) takes
// as rounded once. fmsub and fmadd stand in for it in the two kinds of use the step makes, each
// checked against it:
//  - the errors of products, fmsub(a, b, RN(a·b)) (e1, e2, e3): Dekker's product, exact. The
//    factors are split in halves of 26 bits (Veltkamp), whose partial products are exact and sum
//    exactly to a·b − RN(a·b) whenever none underflows; a lane's values stay below 2⁵⁰¹, so the
//    split never overflows, and an underflowing partial product errs by far less than the test's
//    absolute term A = 2⁻⁹⁹⁹ covers (escape_vector.h). A zero error gives +0, as the fused
//    operation does.
//  - a·1 ± c and a·2 ± c (the additions on the multiply-add units, 2h ± ci, 2e3 + err3,
//    2|d| + bound): the product is exact, so rounding it and then the sum is the one rounding of
//    the fused operation, bit for bit, signed zeros included. fmsub tells this use from the first
//    by its factor b, a power of two (1 or 2) in every lane.
// And two uses where two roundings instead of one are within the argument's margins:
//  - the bounds RN(max·2K + RN(|r|·K + A)): each extra rounding lowers a bound by at most 2⁻⁵³ of
//    it, and K carries a margin of 2⁻³⁰ over what the argument needs;
//  - the escape estimate m_a = zr'² + RN(zi'²): within 2⁻⁵² (relative) of |z'|² all the same, far
//    inside its margin of 2⁻⁴⁰; a lane near 4 is decided by the exact step.
#include <wasm_simd128.h>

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

#define SIMD_INLINE __attribute__((always_inline)) inline
#define KERNEL_TARGET

// One register. A mask is a vector of lanes all ones or all zeros, as the comparisons give it.
namespace one {

using V = v128_t;
using I = v128_t;
using M = v128_t;
constexpr int kLanes = 2;

SIMD_INLINE V set1(double x) { return wasm_f64x2_splat(x); }
SIMD_INLINE I set164(std::int64_t x) { return wasm_i64x2_splat(x); }
SIMD_INLINE V add(V a, V b) { return wasm_f64x2_add(a, b); }
SIMD_INLINE V sub(V a, V b) { return wasm_f64x2_sub(a, b); }
SIMD_INLINE V mul(V a, V b) { return wasm_f64x2_mul(a, b); }

// Veltkamp's split: hi + lo = a exactly, each with at most 26 significant bits.
SIMD_INLINE void split(V a, V& hi, V& lo) {
  const V scaled = mul(a, wasm_f64x2_splat(134217729.0));  // 2²⁷ + 1
  hi = sub(scaled, sub(scaled, a));
  lo = sub(a, hi);
}
// a·b − c for an exact product (b a power of two in both lanes: rounded once) and for
// c = RN(a·b) (exactly, Dekker).
SIMD_INLINE V fmsub(V a, V b, V c) {
  const V fraction = wasm_v128_and(b, wasm_i64x2_splat(0x000FFFFFFFFFFFFF));
  if (wasm_i64x2_bitmask(wasm_i64x2_eq(fraction, wasm_i64x2_splat(0))) == 3)
    return sub(mul(a, b), c);
  V ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return add(add(add(sub(mul(ah, bh), c), mul(ah, bl)), mul(al, bh)), mul(al, bl));
}
// a·b + c: the product's rounding and then the sum's (exact for the uses above).
SIMD_INLINE V fmadd(V a, V b, V c) { return add(mul(a, b), c); }
SIMD_INLINE V vabs(V a) { return wasm_f64x2_abs(a); }
SIMD_INLINE V maxOfNonnegative(V a, V b) { return wasm_f64x2_max(a, b); }
SIMD_INLINE V minOfNonnegative(V a, V b) { return wasm_f64x2_min(a, b); }
SIMD_INLINE V timesSignOf(V a, V b) {
  return wasm_v128_xor(
      a, wasm_v128_and(b, wasm_i64x2_splat(std::numeric_limits<std::int64_t>::min())));
}
SIMD_INLINE I asInt(V a) { return a; }
SIMD_INLINE V asDouble(I a) { return a; }
SIMD_INLINE I add64(I a, I b) { return wasm_i64x2_add(a, b); }
SIMD_INLINE I sub64(I a, I b) { return wasm_i64x2_sub(a, b); }
SIMD_INLINE I and64(I a, I b) { return wasm_v128_and(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return wasm_f64x2_lt(a, b); }
SIMD_INLINE M lessThanNonnegative(V a, V b) { return wasm_f64x2_lt(a, b); }
SIMD_INLINE M greaterEqual(V a, V b) { return wasm_f64x2_ge(a, b); }
SIMD_INLINE M isZero(V a) { return wasm_f64x2_eq(a, wasm_f64x2_splat(0.0)); }
SIMD_INLINE M equal64(I a, I b) { return wasm_i64x2_eq(a, b); }
SIMD_INLINE M lessThan64(I a, I b) { return wasm_i64x2_lt(a, b); }
SIMD_INLINE M lessEqual64(I a, I b) { return wasm_i64x2_le(a, b); }
SIMD_INLINE M maskAnd(M a, M b) { return wasm_v128_and(a, b); }
SIMD_INLINE M maskOr(M a, M b) { return wasm_v128_or(a, b); }
SIMD_INLINE M maskAndNot(M a, M b) { return wasm_v128_andnot(a, b); }
SIMD_INLINE unsigned maskBits(M a) { return wasm_i64x2_bitmask(a); }
SIMD_INLINE M maskFromBits(unsigned bits) {
  return wasm_i64x2_make(-static_cast<std::int64_t>(bits & 1),
                         -static_cast<std::int64_t>((bits >> 1) & 1));
}
SIMD_INLINE V select(M m, V a, V b) { return wasm_v128_bitselect(a, b, m); }
SIMD_INLINE I select64(M m, I a, I b) { return wasm_v128_bitselect(a, b, m); }
// Lane l of a, and a with the lanes of `lanes` (bits) replaced by x.
SIMD_INLINE double lane(V a, int l) {
  return l != 0 ? wasm_f64x2_extract_lane(a, 1) : wasm_f64x2_extract_lane(a, 0);
}
SIMD_INLINE V withLanes(V a, unsigned lanes, double x) {
  return wasm_v128_bitselect(wasm_f64x2_splat(x), a, maskFromBits(lanes));
}
SIMD_INLINE void store(double* p, V a) { wasm_v128_store(p, a); }
SIMD_INLINE V load(const double* p) { return wasm_v128_load(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) { wasm_v128_store(p, a); }
SIMD_INLINE I load64(const std::int64_t* p) { return wasm_v128_load(p); }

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

int escapeRowSimd128(const RowWindow& window, double ci, std::uint8_t* colours,
                     const std::atomic<bool>* cancel, RowPixels& pixels,
                     const KernelSettings& settings, KernelStats& stats) {
  return group::rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
