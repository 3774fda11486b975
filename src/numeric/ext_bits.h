// The 80-bit pattern of an x87 extended value, as the unit stores it (FSTP m80): the sign and the
// 15-bit biased exponent, and the 64-bit significand with its explicit integer bit.
#pragma once

#include <cstdint>

namespace numeric {

struct ExtBits {
  std::uint16_t signExponent;  // bit 15 the sign, bits 0..14 the exponent biased by 16383
  std::uint64_t significand;   // bit 63 the integer bit: 1 for normal values, 0 for denormals

  bool operator==(const ExtBits&) const = default;
};

// The default NaN the x87 unit gives for an invalid operation (0·∞, ∞ − ∞, 0/0, ∞/∞): negative,
// quiet, with nothing but the integer and quiet bits in its significand ("real indefinite").
inline constexpr ExtBits kDefaultNan{0xFFFF, 0xC000000000000000};

}  // namespace numeric
