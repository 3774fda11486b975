// The vector kernels: several pixels of a row stepped at once in AVX2 (4 lanes a register, three
// registers stepped as one) or AVX-512 (8 lanes, four registers), giving bit for bit the counts of
// the per-point x87 kernel.
//
// THE PROBLEM. The per-point kernel's step is
//     zr' = RN(X),   X  = fl(fl(fl(zr·zr) − fl(zi·zi)) + cr)
//     zi' = RN(X'),  X' = fl(fl(t·zi) + ci),  t = zr + zr (exact)
// where fl is the x87 rounding to a 64-bit significand (unit roundoff u = 2⁻⁶⁴) and RN the
// rounding to binary64 when the value is stored. The vector units have no 64-bit significand, so
// they cannot compute X; but they can compute, with error-free transforms, a double r and a
// bound on |X − r|, and when that bound is below half the spacing of the doubles next to r,
// RN(X) is r whatever X is exactly. A lane whose bound is not small enough is stepped once by the
// x87 step itself (exact_step.h) from the same inputs; the other lanes go on.
//
// THE BOUND FOR zr'. Products of two doubles neither overflow nor underflow the x87 exponent
// range, so each fl has relative error at most u, and with R = zr² − zi² + cr (exact value)
//     |X − R| <= u·(zr² + zi² + |zr² − zi²| + |R|)·(1 + 3u).
// The lane computes R as a double-double: p1 = zr·zr and e1 = fma(zr, zr, −p1) (so p1 + e1 = zr²
// exactly), likewise p2, e2 for zi²; s1 + err1 = p1 − p2 exactly (TwoDiff), s2 + err2 = s1 + cr
// exactly (TwoSum); lo = (err1 + err2) + (e1 − e2), and r + d = s2 + lo exactly (FastTwoSum). The
// rounding of lo and the lost products of e1, e2 leave |(r + d) − R| <= 2⁻¹⁰⁰·S, with
// S = 2·max(p1, p2) + |r| the computed stand-in for the sum in the bound above (zr² + zi² +
// |zr² − zi²| is 2·max(zr², zi²)). So
//     |X − r| <= |d| + S·(u·(1 + 3u) + 2⁻¹⁰⁰)  (+ an absolute error from underflow, below).
// As p1, p2 >= 0, TwoDiff is a FastTwoSum of max(p1, p2) and min(p1, p2) with the sign of s1.
// THE BOUND FOR zi' is the same with h = zr·zi, e3 = fma(zr, zi, −h) (so t·zi = 2h + 2e3 exactly,
// every use of t·zi a multiply-add by 2), s3 + err3 = 2h + ci, r3 + d3 = s3 + (err3 + 2e3),
// S3 = 2|h| + |r3|, from |X' − R'| <= u·(|t·zi| + |R'|)·(1 + u).
//
// THE TEST, for each result r with its d and S: gap = |r| − pred(|r|), pred taking one off the
// bit pattern, is the spacing of the doubles just below |r|. Every value strictly between the two
// midpoints next to r rounds to r; the midpoint below is gap/2 away and the one above at least as
// far (the spacing above is the same, or twice it when |r| is a power of two, which is where the
// binade changes). So r is RN(X) when 2·|X − r| < gap, and the lane accepts r when
//     RN(2|d| + RN(max(p1, p2)·2K + RN(|r|·K + A))) < gap,   K = 2⁻⁶³·(1 + 2⁻³⁰),  A = 2⁻⁹⁹⁹
// (each RN one multiply-add). K is twice u with room for the 3u, the double-double's 2⁻¹⁰⁰ and S
// being computed a few units of 2⁻⁵³ too small; A covers every absolute error the transforms make
// when a product or sum falls into the subnormal range (each far below 2⁻¹⁰⁰⁰). Every rounding in
// the test is monotone and the comparison strict, so the computed inequality implies the exact
// one: an exact tie (X on a midpoint) has 2|d| = gap and fails. Both sides are nonnegative
// doubles, compared as their bit patterns (which order as the values do), and gap, a power of
// two, is formed from the pattern of pred(|r|) (escape_vector_step.inc).
//
// THE BOUNDARY CASES, each sent to the x87 step by the same test, never decided by the lanes:
//  - r = 0: pred(0) is the bit pattern of all ones, whose sign makes the gap's pattern negative,
//    below every bound. (The sign of a zero result is the x87 unit's business.)
//  - r subnormal, or below about 2⁻⁹⁴⁶: gap is at most 2⁻⁹⁹⁹ = A (below 2⁻⁹⁶⁹ its pattern is
//    negative), and the bound exceeds it.
//  - NaN or infinity anywhere: d, and so the bound (taken positive), is NaN or infinite, a
//    pattern above every finite gap's.
//  - FastTwoSum not exact (|s2| < |lo|, massive cancellation): then |r| is at most a few units
//    of 2⁻⁵³ of S, so its gap is far below S·K and the test fails.
//  - zi = ±0 or zr = ±0: t·zi is an exact zero in both units, and fl(±0 + ci) = RN(±0 + ci) has
//    the same value and the same sign of zero in both. Off the real axis that is s3 = r3 = ci,
//    which the test proves like any other result; on it (ci = ±0, where zi stays zero) zi' = s3
//    is taken without a test (r3 could turn −0 into +0, and a zero never passes).
//  - The step's inputs can never overflow: a pixel with |cr| or |ci| above 2⁵⁰⁰ or NaN is
//    computed wholly by the x87 kernel, and otherwise z is either c or a pair whose stored |z|²
//    was below 4, so no product or sum on the fast path comes near the double range.
//
// THE ESCAPE TEST. The lane forms m_a = fma(zr', zr', RN(zi'·zi')), within a few units of 2⁻⁵²
// (relative) of the exact |z'|², as the x87 unit's stored m is; m_a < 4 − 2⁻⁴⁰ means the stored m
// is below 4 and m_a >= 4 + 2⁻⁴⁰ that it is at least 4. In between (dyadic windows, c near −2)
// the stored m itself is computed with the x87 unit (exact_step.h).
//
// THE SCHEDULE (escape_vector_body.inc). A lane whose step is not proven, or whose m_a is not
// below 4 − 2⁻⁴⁰, is frozen without a branch and settled with the others a few steps later, and
// the lanes are refilled from the row as pixels finish. Cycle detection samples the lanes every
// few steps (Brent's method on the sampled orbit, exact as it is on every step).
//
// THE ENVIRONMENT. The transforms are exact only when every vector operation rounds to nearest
// with gradual underflow, and only if the compiler fuses nothing on its own: the build uses
// -ffp-contract=off, and the caller (escape_row.cpp) sets MXCSR to its default and the x87
// control word to extended precision for the row (fp_environment.h).
//
#pragma once

#include <atomic>

#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/row_pixels.h"

// Points whose coordinates the vector lanes may take: |v| <= 2⁵⁰⁰ (false for NaN).
inline bool vectorLaneFits(double v) { return v <= 0x1p500 && v >= -0x1p500; }

// The pixels `pixels` gives of the row at ci (which must fit a lane), as escapeRowColours
// computes them; the result is the number of pixels stored, or -1 when `cancel` became true.
// Call only on a processor that has the kernel's instructions (kernelAvailable), in the
// floating-point environment of fp_environment.h.
int escapeRowAvx2(const RowWindow& window, double ci, std::uint8_t* colours,
                  const std::atomic<bool>* cancel, RowPixels& pixels,
                  const KernelSettings& settings, KernelStats& stats);
int escapeRowAvx512(const RowWindow& window, double ci, std::uint8_t* colours,
                    const std::atomic<bool>* cancel, RowPixels& pixels,
                    const KernelSettings& settings, KernelStats& stats);
// The same in NEON on arm64 and in WebAssembly SIMD (two lanes a vector each),
// escape_vector_neon.cpp and escape_vector_simd128.cpp.
int escapeRowNeon(const RowWindow& window, double ci, std::uint8_t* colours,
                  const std::atomic<bool>* cancel, RowPixels& pixels,
                  const KernelSettings& settings, KernelStats& stats);
int escapeRowSimd128(const RowWindow& window, double ci, std::uint8_t* colours,
                     const std::atomic<bool>* cancel, RowPixels& pixels,
                     const KernelSettings& settings, KernelStats& stats);
