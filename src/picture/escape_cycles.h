// Exact cycle detection for the escape-time iteration, shared by every kernel.
//
// One step is a function of the stored pair (zr, zi) alone (c is fixed, and the arithmetic is
// the same every time), and |z|² after a step is a function of the pair that step stored. So if
// the pair after step j equals, bit for bit, the pair after an earlier step i >= 1, and no step
// up to j escaped, then the pairs from i on repeat with period j − i for ever, every later |z|²
// is one of the |z(i+1)|² .. |z(j)|² already found below 4, and the point never escapes: its
// count is maxIter, exactly what the full loop would reach. (A checkpoint at z(0) = c is sound
// too where the test of |z(j)|² comes before the comparison, which then covers |c|².)
//
// The checkpoint follows Brent's method in its simplest form: it holds the pair after step 1,
// 2, 4, 8, ... (the last power of two reached), and every new pair is compared with it. A cycle
// of period p entered after step s is found by the first power of two at or above both p and s,
// within twice that many steps. Pairs are compared as bit patterns, so that signed zeros and NaNs
// compare as the stored doubles are, never as their values.
#pragma once

#include <bit>
#include <cstdint>

struct PairBits {
  std::uint64_t re;
  std::uint64_t im;
};

inline PairBits pairBits(double zr, double zi) {
  return PairBits{std::bit_cast<std::uint64_t>(zr), std::bit_cast<std::uint64_t>(zi)};
}

inline bool samePair(const PairBits& a, double zr, double zi) {
  return ((a.re ^ std::bit_cast<std::uint64_t>(zr)) | (a.im ^ std::bit_cast<std::uint64_t>(zi))) ==
         0;
}

// The checkpoint moves to the pair after step n when n is a power of two.
inline bool checkpointStep(std::uint32_t n) { return (n & (n - 1)) == 0; }
