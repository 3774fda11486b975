// The vector kernel in WebAssembly SIMD (simd128), for the web build: two lanes a vector, four
// vectors in flight. WebAssembly has no fused multiply-add, so the exact error of a product comes
// from Dekker's product (each factor split in two halves of 26 bits, whose partial products are
// exact): e = a·b − RN(a·b) exactly whenever no partial product underflows, and its error is
// otherwise far below the test's absolute term A = 2⁻⁹⁹⁹ (escape_vector.h). The factors never
// come near the double range's top (a lane's values stay below 2⁵⁰¹), so the split cannot
// overflow. The escape test's m_a is formed with two roundings instead of one, within 2⁻⁵²
// (relative) of |z'|² all the same, far inside its margin of 2⁻⁴⁰. The exact fallback is the
// software extended type's step (exact_step.h). Compiled with -msimd128 (web/web.cmake).
#include <wasm_simd128.h>

#include <bit>
#include <cstdint>

#include "picture/escape_cycles.h"
#include "picture/escape_iteration.h"
#include "picture/escape_vector.h"
#include "picture/exact_step.h"
#include "picture/pixel_steps.h"

namespace {

#define SIMD_INLINE __attribute__((always_inline)) inline
#define KERNEL_TARGET

// A mask is a vector of lanes all ones or all zeros, as the comparisons give it.
using V = v128_t;
using I = v128_t;
using M = v128_t;
constexpr int kLanes = 2;
constexpr int kVectors = 4;

SIMD_INLINE V set1(double x) { return wasm_f64x2_splat(x); }
SIMD_INLINE V zeroV() { return wasm_f64x2_splat(0.0); }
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
// a·b − c for c = RN(a·b): the product's rounding error, exactly (Dekker), the one use the lane
// loop makes of it.
SIMD_INLINE V fmsub(V a, V b, V c) {
  V ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  return add(add(add(sub(mul(ah, bh), c), mul(ah, bl)), mul(al, bh)), mul(al, bl));
}
// a·b + c, rounded twice (only the escape test's m_a, see above).
SIMD_INLINE V fmadd(V a, V b, V c) { return add(mul(a, b), c); }
SIMD_INLINE V vabs(V a) { return wasm_f64x2_abs(a); }
SIMD_INLINE I asInt(V a) { return a; }
SIMD_INLINE V asDouble(I a) { return a; }
SIMD_INLINE I add64(I a, I b) { return wasm_i64x2_add(a, b); }
SIMD_INLINE I sub64(I a, I b) { return wasm_i64x2_sub(a, b); }
SIMD_INLINE I and64(I a, I b) { return wasm_v128_and(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return wasm_f64x2_lt(a, b); }
SIMD_INLINE M greaterEqual(V a, V b) { return wasm_f64x2_ge(a, b); }
SIMD_INLINE M isZero(V a) { return wasm_f64x2_eq(a, wasm_f64x2_splat(0.0)); }
SIMD_INLINE M equal64(I a, I b) { return wasm_i64x2_eq(a, b); }
SIMD_INLINE M lessThan64(I a, I b) { return wasm_i64x2_lt(a, b); }
SIMD_INLINE M maskAnd(M a, M b) { return wasm_v128_and(a, b); }
SIMD_INLINE M maskOr(M a, M b) { return wasm_v128_or(a, b); }
SIMD_INLINE unsigned maskBits(M a) { return wasm_i64x2_bitmask(a); }
SIMD_INLINE M maskFromBits(unsigned bits) {
  return wasm_i64x2_make(-static_cast<std::int64_t>(bits & 1),
                         -static_cast<std::int64_t>((bits >> 1) & 1));
}
SIMD_INLINE V select(M m, V a, V b) { return wasm_v128_bitselect(a, b, m); }
SIMD_INLINE I select64(M m, I a, I b) { return wasm_v128_bitselect(a, b, m); }
SIMD_INLINE void store(double* p, V a) { wasm_v128_store(p, a); }
SIMD_INLINE V load(const double* p) { return wasm_v128_load(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) { wasm_v128_store(p, a); }
SIMD_INLINE I load64(const std::int64_t* p) { return wasm_v128_load(p); }

#include "picture/escape_vector_body.inc"

}  // namespace

int escapeRowSimd128(const RowWindow& window, double ci, std::uint8_t* colours,
                     const std::atomic<bool>* cancel, RowPixels& pixels,
                     const KernelSettings& settings, KernelStats& stats) {
  return rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
