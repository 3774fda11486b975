// The vector kernel in NEON on arm64: two lanes a register, four registers stepped as one group.
// Every arm64 processor has NEON and its fused multiply-add, so nothing is chosen at run time; the
// exact fallback is the software extended type's step (exact_step.h).
#include <arm_neon.h>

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

using V = float64x2_t;
using I = int64x2_t;
using M = uint64x2_t;
constexpr int kLanes = 2;

SIMD_INLINE V set1(double x) { return vdupq_n_f64(x); }
SIMD_INLINE I set164(std::int64_t x) { return vdupq_n_s64(x); }
SIMD_INLINE V add(V a, V b) { return vaddq_f64(a, b); }
SIMD_INLINE V sub(V a, V b) { return vsubq_f64(a, b); }
SIMD_INLINE V mul(V a, V b) { return vmulq_f64(a, b); }
// a·b − c and a·b + c, each rounded once.
SIMD_INLINE V fmsub(V a, V b, V c) { return vfmaq_f64(vnegq_f64(c), a, b); }
SIMD_INLINE V fmadd(V a, V b, V c) { return vfmaq_f64(c, a, b); }
SIMD_INLINE V vabs(V a) { return vabsq_f64(a); }
// On doubles that are never negative: NEON has no 64-bit integer maximum, so the usual ones.
SIMD_INLINE V maxOfNonnegative(V a, V b) { return vmaxq_f64(a, b); }
SIMD_INLINE V minOfNonnegative(V a, V b) { return vminq_f64(a, b); }
SIMD_INLINE V timesSignOf(V a, V b) {
  const I sign =
      vandq_s64(vreinterpretq_s64_f64(b), vdupq_n_s64(std::numeric_limits<std::int64_t>::min()));
  return vreinterpretq_f64_s64(veorq_s64(vreinterpretq_s64_f64(a), sign));
}
SIMD_INLINE I asInt(V a) { return vreinterpretq_s64_f64(a); }
SIMD_INLINE V asDouble(I a) { return vreinterpretq_f64_s64(a); }
SIMD_INLINE I add64(I a, I b) { return vaddq_s64(a, b); }
SIMD_INLINE I sub64(I a, I b) { return vsubq_s64(a, b); }
SIMD_INLINE I and64(I a, I b) { return vandq_s64(a, b); }
SIMD_INLINE M lessThan(V a, V b) { return vcltq_f64(a, b); }
SIMD_INLINE M lessThanNonnegative(V a, V b) { return vcltq_f64(a, b); }
SIMD_INLINE M greaterEqual(V a, V b) { return vcgeq_f64(a, b); }
SIMD_INLINE M isZero(V a) { return vceqzq_f64(a); }
SIMD_INLINE M equal64(I a, I b) { return vceqq_s64(a, b); }
SIMD_INLINE M lessThan64(I a, I b) { return vcltq_s64(a, b); }
SIMD_INLINE M lessEqual64(I a, I b) { return vcleq_s64(a, b); }
SIMD_INLINE M maskAnd(M a, M b) { return vandq_u64(a, b); }
SIMD_INLINE M maskOr(M a, M b) { return vorrq_u64(a, b); }
SIMD_INLINE M maskAndNot(M a, M b) { return vbicq_u64(a, b); }
SIMD_INLINE unsigned maskBits(M a) {
  return static_cast<unsigned>((vgetq_lane_u64(a, 0) & 1) | ((vgetq_lane_u64(a, 1) & 1) << 1));
}
SIMD_INLINE M maskFromBits(unsigned bits) {
  const std::uint64_t lanes[2] = {0 - static_cast<std::uint64_t>(bits & 1),
                                  0 - static_cast<std::uint64_t>((bits >> 1) & 1)};
  return vld1q_u64(lanes);
}
SIMD_INLINE V select(M m, V a, V b) { return vbslq_f64(m, a, b); }
SIMD_INLINE I select64(M m, I a, I b) { return vbslq_s64(m, a, b); }
// Lane l of a, and a with the lanes of `lanes` (bits) replaced by x.
SIMD_INLINE double lane(V a, int l) { return l != 0 ? vgetq_lane_f64(a, 1) : vgetq_lane_f64(a, 0); }
SIMD_INLINE V withLanes(V a, unsigned lanes, double x) {
  return vbslq_f64(maskFromBits(lanes), vdupq_n_f64(x), a);
}
SIMD_INLINE void store(double* p, V a) { vst1q_f64(p, a); }
SIMD_INLINE V load(const double* p) { return vld1q_f64(p); }
SIMD_INLINE void store64(std::int64_t* p, I a) { vst1q_s64(p, a); }
SIMD_INLINE I load64(const std::int64_t* p) { return vld1q_s64(p); }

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

int escapeRowNeon(const RowWindow& window, double ci, std::uint8_t* colours,
                  const std::atomic<bool>* cancel, RowPixels& pixels,
                  const KernelSettings& settings, KernelStats& stats) {
  return group::rowKernel(window, ci, colours, cancel, pixels, settings, stats);
}
