// Operands for testing the extended types: a table of edge values, and a seeded generator of
// values whose bit patterns hit the rounding's hard cases far more often than uniform bits do.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "numeric/ext_bits.h"

namespace ext_test {

using numeric::ExtBits;

// The pattern of a double as the x87 unit loads it (FLD m64); a signalling NaN becomes quiet.
inline ExtBits bitsOfDouble(double d) {
  const auto b = std::bit_cast<std::uint64_t>(d);
  const auto sign = static_cast<std::uint16_t>((b >> 63) << 15);
  const std::uint64_t fraction = b & ((std::uint64_t{1} << 52) - 1);
  const int field = static_cast<int>((b >> 52) & 0x7FF);
  if (field == 0x7FF) {
    const std::uint64_t quiet = fraction == 0 ? 0 : std::uint64_t{1} << 62;
    return {static_cast<std::uint16_t>(sign | 0x7FFF),
            (std::uint64_t{1} << 63) | quiet | (fraction << 11)};
  }
  if (field == 0) {
    if (fraction == 0) return {sign, 0};
    const int lz = std::countl_zero(fraction);
    return {static_cast<std::uint16_t>(sign | (16383 - 1011 - lz)), fraction << lz};
  }
  return {static_cast<std::uint16_t>(sign | (field - 1023 + 16383)),
          (std::uint64_t{1} << 63) | (fraction << 11)};
}

inline double doubleOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Doubles that a step, a window or a conversion can meet at its edges.
inline std::vector<double> edgeDoubles() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          2.0,
          0.5,
          3.0,
          4.0,
          -4.0,
          0x1.fffffffffffffp1,    // just below 4
          0x1.0000000000001p2,    // just above 4
          -0x1.fffffffffffffp1,   //
          0x1.0000000000001p0,    // 1 + one unit
          0x1.fffffffffffffp-1,   // 1 − half a unit
          0x1.0000000000001p-53,  // added to 1: an extended sum on a double's halfway point
          0x1.8p-53,
          -0x1.0000000000001p-53,
          0x1p-1074,  // the smallest subnormal
          -0x1p-1074,
          0x1.8p-1073,
          0x1.ffffffffffffep-1023,  // the largest subnormal
          0x1p-1022,                // the smallest normal
          0x1.0000000000001p-1022,
          0x1p-537,  // its square is below the doubles, not below the extended range
          0x1p512,   // its square is beyond the doubles, not beyond the extended range
          0x1.fffffffffffffp1023,  // the largest double
          -0x1.fffffffffffffp1023,
          0x1p1023,
          inf,
          -inf,
          doubleOf(0x7FF8000000000000),  // the quiet NaN
          doubleOf(0xFFF8000000000000),  // the same negative: what an invalid operation stores
          doubleOf(0x7FF0000000000001),  // a signalling NaN
          doubleOf(0x7FFC00000000ABCD),  // a NaN with a payload
          doubleOf(0xFFF4000000001234),  //
          0.1,
          0x1.5555555555555p-2,  // 1/3
          -2.11,
          1.12,
          -1.25,
          1.25,
          -0.743643887037151,
          0.131825904205330,
          1e-300,
          1e300,
          640.0,
          350.0,
          15.0,
          319.5,
          1.5,
          -2.0,
          0x1.921fb54442d18p1};
}

// Extended values that are not doubles: halfway and near-halfway points of the rounding to
// double, the extended range's ends and denormals, NaN patterns no double loads as.
inline std::vector<ExtBits> edgeExtended() {
  return {
      {0x3FFF, 0x8000000000000400},  // 1 + 2⁻⁵³: a tie, to even (1)
      {0x3FFF, 0x8000000000000C00},  // 1 + 3·2⁻⁵³: a tie, to even (up)
      {0x3FFF, 0x8000000000000401},  // just above the tie
      {0x3FFF, 0x80000000000003FF},  // just below it
      {0x3FFF, 0xFFFFFFFFFFFFFC00},  // 2 − 2⁻⁵³: a tie that carries into the exponent
      {0xBFFF, 0xFFFFFFFFFFFFFFFF},  // −(2 − 2⁻⁶³)
      {0x4000, 0xFFFFFFFFFFFFF800},  // just below 4 by less than a double's unit
      {0x4001, 0x8000000000000001},  // just above 4
      {0x0001, 0x8000000000000000},  // the smallest normal extended value
      {0x8001, 0x8000000000000001},
      {0x0000, 0x0000000000000001},  // the smallest denormal
      {0x0000, 0x7FFFFFFFFFFFFFFF},  // the largest denormal
      {0x8000, 0x4000000000000000},
      {0x7FFE, 0xFFFFFFFFFFFFFFFF},  // the largest extended value
      {0xFFFE, 0x8000000000000000},
      {0x3BCC, 0x8000000000000000},  // 2⁻¹⁰⁷⁵: half the smallest subnormal, a tie to 0
      {0x3BCC, 0xC000000000000000},  // 3·2⁻¹⁰⁷⁶: rounds up to the smallest subnormal
      {0x3BCD, 0xC000000000000000},  // 1.5 times the smallest subnormal: a tie, to 2
      {0x3C00, 0xFFFFFFFFFFFFF800},  // the largest subnormal and a half: a tie to the normals
      {0x43FE, 0xFFFFFFFFFFFFFC00},  // the largest double and half a unit: a tie, to infinity
      {0x43FE, 0xFFFFFFFFFFFFFBFF},  // just below: the largest double
      {0x43FF, 0x8000000000000000},  // 2¹⁰²⁴
      {0x7FFF, 0x8000000000000001},  // a signalling NaN
      {0xFFFF, 0x8000000000000001},
      {0x7FFF, 0xC000000000000001},  // quiet NaNs that differ from the default in the last bit
      {0xFFFF, 0xC000000000000001},
      {0x7FFF, 0xC000000000000000},
      {0xFFFF, 0xC000000000000000},  // the default NaN
      {0x7FFF, 0xC0000000000007FF},  // a payload below what a double keeps
      {0x403E, 0x8000000000000000},  // 2⁶³
      {0xC03E, 0x8000000000000000},  // −2⁶³
      {0x403D, 0xFFFFFFFFFFFFFFFF},  // 2⁶³ − 0.5
      {0xC03D, 0xFFFFFFFFFFFFFFFF},
      {0x401D, 0xFFFFFFFF00000000},  // 2³¹ − 0.5
      {0x3FFE, 0x8000000000000000},  // 0.5
      {0xBFFE, 0xC000000000000000},  // −0.75
      {0x4000, 0xA000000000000000},  // 2.5
  };
}

// Every edge operand, as a pattern.
inline std::vector<ExtBits> edgeOperands() {
  std::vector<ExtBits> all;
  for (double d : edgeDoubles()) all.push_back(bitsOfDouble(d));
  for (ExtBits b : edgeExtended()) all.push_back(b);
  return all;
}

// Random operands of structured patterns: significands of long runs of ones or zeros and sparse
// bits (which make ties, carries and cancellations), exponents around 1, around the double
// range's ends, the extended range's ends and anywhere; doubles, and pairs of near neighbours.
class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t significand() {
    switch (rng_() % 4) {
      case 0: return rng_();
      case 1: return rng_() & rng_() & rng_();
      case 2: return ~(rng_() & rng_() & rng_());
      default: {
        int a = static_cast<int>(rng_() % 64);
        int b = static_cast<int>(rng_() % 64);
        if (a > b) std::swap(a, b);
        std::uint64_t run = 0;
        for (int i = a; i <= b; ++i) run |= std::uint64_t{1} << i;
        return rng_() % 2 ? run : ~run;
      }
    }
  }

  int around(int centre, int spread) {
    return centre + static_cast<int>(rng_() % static_cast<std::uint64_t>(2 * spread + 1)) - spread;
  }

  ExtBits extended() {
    int field = 0;
    switch (rng_() % 6) {
      case 0: field = around(16383, 66); break;
      case 1: field = static_cast<int>(rng_() % 0x8000); break;
      case 2: field = static_cast<int>(rng_() % 70); break;
      case 3: field = 0x7FFF - static_cast<int>(rng_() % 70); break;
      case 4: field = around(16383 - 1022, 70); break;
      default: field = around(16383 + 1023, 70); break;
    }
    ExtBits b{static_cast<std::uint16_t>(field | ((rng_() % 2) << 15)), significand()};
    return canonical(b);
  }

  double number() {
    std::uint64_t field =
        rng_() % 6 == 0 ? rng_() % 2048 : static_cast<std::uint64_t>(around(1023, 30));
    const std::uint64_t bits = (significand() & ~(std::uint64_t{0x7FF} << 52)) | (field << 52);
    return std::bit_cast<double>(bits);
  }

  // A pair: random patterns or doubles, sometimes neighbours (cancellation, equal significands).
  std::pair<ExtBits, ExtBits> pair() {
    const ExtBits a = rng_() % 3 == 0 ? bitsOfDouble(number()) : extended();
    ExtBits b = rng_() % 3 == 0 ? bitsOfDouble(number()) : extended();
    if (rng_() % 8 == 0) {
      b = a;
      b.significand ^= rng_() % 4;
      if (rng_() % 2) b.signExponent ^= 0x8000;
      b = canonical(b);
    }
    return {a, b};
  }

  // The integer bit as the exponent field says (set unless the field is 0).
  static ExtBits canonical(ExtBits b) {
    if ((b.signExponent & 0x7FFF) != 0) b.significand |= std::uint64_t{1} << 63;
    else b.significand &= ~(std::uint64_t{1} << 63);
    return b;
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace ext_test
