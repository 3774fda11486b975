// x87 extended precision in software: a 64-bit significand, a 15-bit exponent and rounding to
// nearest even, computed with 64- and 128-bit integers, so that every processor gets the same bits
// as the x87 unit of an x86-64 machine.
//
// What it gives, each exactly as the x87 unit with its default control word (64-bit precision,
// round to nearest, every exception masked) gives it:
//  - construction from a double (FLD m64: exact; a signalling NaN is made quiet) and from any
//    integer of up to 64 bits (FILD: exact);
//  - +, −, ×, ÷ (FADD, FSUB, FMUL, FDIV), with extended overflow to infinity, gradual underflow
//    into the extended denormals, the default NaN for an invalid operation, and the x87 unit's
//    choice among NaN operands (the one with the larger significand, made quiet; of two with the
//    same significand the positive one);
//  - negation (FCHS), comparisons (FUCOMI: false for NaN, except !=);
//  - rounding to double (FST m64: nearest even, into the double's subnormals and infinities;
//    a NaN keeps its sign and the top 52 bits of its fraction and is made quiet);
//  - truncation toward zero and rounding half away from zero to a 64-bit integer, defined for
//    every value (NaN and values out of range give the integer indefinite, INT64_MIN).
//
// The value is kept unpacked: a normalised significand (bit 63 set) and the unbiased exponent of
// that bit, so that the common case of each operation (finite, nonzero operands and a normal
// result) is a short path inlined here; zeros, infinities, NaN and results outside the normal
// range take the paths in soft_extended.cpp.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <utility>

#include "numeric/ext_bits.h"

namespace numeric {

class SoftExt {
 public:
  constexpr SoftExt() = default;     // +0
  constexpr SoftExt(double value) {  // NOLINT(google-explicit-constructor): exact, as long double
    const auto b = std::bit_cast<std::uint64_t>(value);
    const auto field = static_cast<std::uint32_t>(b >> 52) & 0x7FF;
    if (field - 1 < 0x7FE) [[likely]] {
      // A normal double: its fraction under the integer bit (the shift pushes the exponent's
      // bits out, except the lowest, which lands on the integer bit that is set anyway).
      sig_ = kIntegerBit | (b << 11);
      exp_ = static_cast<std::int32_t>(field) - 1023;
      neg_ = static_cast<std::uint32_t>(b >> 63);
    } else {
      *this = fromSpecialDouble(b);
    }
  }
  template <std::integral I>
  constexpr SoftExt(I value) {  // NOLINT(google-explicit-constructor): exact, as long double
    if constexpr (std::signed_integral<I>) {
      const auto v = static_cast<std::int64_t>(value);
      setInteger(v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    } else {
      setInteger(false, static_cast<std::uint64_t>(value));
    }
  }

  // The x87 store to a double (FST m64), rounding to nearest even.
  explicit operator double() const {
    if (exp_ >= -1022 && exp_ <= 1023) [[likely]] {
      std::uint64_t r = sig_ >> 11;  // 2⁵² .. 2⁵³ − 1
      const std::uint64_t rest = sig_ & 0x7FF;
      r += (rest > 0x400) | ((rest == 0x400) & r);
      // The sum puts r's integer bit onto the exponent field: r = 2⁵³ (rounded up from the top of
      // a binade) makes it the next exponent, and past 2¹⁰²³ the infinity.
      const std::uint64_t b = (static_cast<std::uint64_t>(neg_) << 63) +
                              (static_cast<std::uint64_t>(exp_ + 1022) << 52) + r;
      return std::bit_cast<double>(b);
    }
    return specialToDouble();
  }

  friend SoftExt operator+(SoftExt a, SoftExt b) {
    if (ordinary(a, b)) [[likely]]
      return a.neg_ == b.neg_ ? addMagnitudes(a, b) : subtractMagnitudes(a, b);
    return addSpecial(a, b);
  }
  friend SoftExt operator-(SoftExt a, SoftExt b) {
    if (ordinary(a, b)) [[likely]]
      return a.neg_ != b.neg_ ? addMagnitudes(a, b) : subtractMagnitudes(a, b);
    return subtractSpecial(a, b);
  }
  friend SoftExt operator*(SoftExt a, SoftExt b) {
    if (ordinary(a, b)) [[likely]] {
      unsigned __int128 p = static_cast<unsigned __int128>(a.sig_) * b.sig_;
      std::int32_t e = a.exp_ + b.exp_;
      if (p >> 127) ++e;
      else p <<= 1;
      return roundPack(a.neg_ ^ b.neg_, e, p);
    }
    return multiplySpecial(a, b);
  }
  friend SoftExt operator/(SoftExt a, SoftExt b);
  SoftExt operator-() const { return negated(); }

  friend bool operator==(SoftExt a, SoftExt b) { return compare(a, b) == kEqual; }
  friend bool operator!=(SoftExt a, SoftExt b) { return compare(a, b) != kEqual; }
  friend bool operator<(SoftExt a, SoftExt b) { return compare(a, b) == kLess; }
  friend bool operator>(SoftExt a, SoftExt b) { return compare(a, b) == kGreater; }
  friend bool operator<=(SoftExt a, SoftExt b) {
    const int c = compare(a, b);
    return c == kLess || c == kEqual;
  }
  friend bool operator>=(SoftExt a, SoftExt b) {
    const int c = compare(a, b);
    return c == kGreater || c == kEqual;
  }

  // Toward zero; INT64_MIN for NaN and for values outside the 64-bit range (as FISTTP gives).
  std::int64_t truncated() const;
  // To the nearest integer, halfway cases away from zero (as llround); INT64_MIN as above.
  std::int64_t rounded() const;

  bool isNan() const { return exp_ == kSpecialExp && sig_ != kIntegerBit; }
  bool isFinite() const { return exp_ != kSpecialExp; }
  bool isNegative() const { return neg_ != 0; }
  SoftExt abs() const {
    SoftExt r = *this;
    r.neg_ = 0;
    return r;
  }

  // The x87 unit's 80-bit pattern of the value, and the value of a pattern. The integer bit of a
  // pattern is taken from its exponent field (set unless the field is 0), so every pattern reads
  // as the canonical value the unit itself would store.
  ExtBits bits() const;
  static SoftExt fromBits(ExtBits bits);

 private:
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
  // Exponents of the values that are not finite and nonzero; every finite nonzero value has an
  // exponent within ±0x7FFF (extended values reach 2⁻¹⁶⁴⁴⁵ .. 2¹⁶³⁸³).
  static constexpr std::int32_t kZeroExp = -0x10000;
  static constexpr std::int32_t kSpecialExp = 0x10000;  // infinities (significand 2⁶³) and NaN
  static constexpr std::int32_t kMinNormalExp = -16382;
  static constexpr std::int32_t kMaxExp = 16383;
  static constexpr int kLess = -1, kEqual = 0, kGreater = 1, kUnordered = 2;

  constexpr SoftExt(std::uint64_t sig, std::int32_t exp, std::uint32_t neg)
      : sig_(sig), exp_(exp), neg_(neg) {}

  static bool ordinary(SoftExt a, SoftExt b) {
    const auto biased = [](std::int32_t e) { return static_cast<std::uint32_t>(e + 0x7FFF); };
    return (biased(a.exp_) | biased(b.exp_)) < 0x10000;
  }
  SoftExt negated() const { return SoftExt(sig_, exp_, neg_ ^ 1u); }

  constexpr void setInteger(bool negative, std::uint64_t magnitude) {
    neg_ = negative ? 1u : 0u;
    if (magnitude == 0) return;
    const int lz = std::countl_zero(magnitude);
    sig_ = magnitude << lz;
    exp_ = 63 - lz;
  }

  // The value m·2^(e−127) (bit 127 of m set; an odd m may stand for a value slightly above or
  // below it, never for a halfway case), rounded to the extended format.
  static SoftExt roundPack(std::uint32_t neg, std::int32_t e, unsigned __int128 m) {
    if (e >= kMinNormalExp && e <= kMaxExp) [[likely]] {
      std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
      const auto lo = static_cast<std::uint64_t>(m);
      if (lo > kIntegerBit || (lo == kIntegerBit && (hi & 1))) {
        if (++hi == 0) {
          hi = kIntegerBit;
          if (++e > kMaxExp) return infinity(neg);
        }
      }
      return SoftExt(hi, e, neg);
    }
    return roundPackSpecial(neg, e, m);
  }

  // a's sign with |a| + |b|, and with |a| − |b|, of finite nonzero operands.
  static SoftExt addMagnitudes(SoftExt a, SoftExt b) {
    if (a.exp_ < b.exp_) std::swap(a.sig_, b.sig_), std::swap(a.exp_, b.exp_);
    const unsigned __int128 big = static_cast<unsigned __int128>(a.sig_) << 64;
    const unsigned __int128 small = aligned(b.sig_, a.exp_ - b.exp_);
    unsigned __int128 sum = big + small;
    std::int32_t e = a.exp_;
    if (sum < big) {  // carried into bit 128
      sum = (sum >> 1) | (sum & 1) | (static_cast<unsigned __int128>(1) << 127);
      ++e;
    }
    return roundPack(a.neg_, e, sum);
  }
  static SoftExt subtractMagnitudes(SoftExt a, SoftExt b) {
    std::uint32_t neg = a.neg_;
    if (a.exp_ < b.exp_ || (a.exp_ == b.exp_ && a.sig_ < b.sig_)) {
      std::swap(a, b);
      neg ^= 1u;
    }
    const unsigned __int128 big = static_cast<unsigned __int128>(a.sig_) << 64;
    unsigned __int128 difference = big - aligned(b.sig_, a.exp_ - b.exp_);
    if (difference == 0) return SoftExt();  // an exact cancellation is +0
    const auto hi = static_cast<std::uint64_t>(difference >> 64);
    const int lz =
        hi ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(difference));
    difference <<= lz;
    return roundPack(neg, a.exp_ - lz, difference);
  }
  // sig·2⁶⁴ shifted right by d >= 0, with the bits shifted out kept as a sticky lowest bit.
  static unsigned __int128 aligned(std::uint64_t sig, std::int32_t d) {
    const unsigned __int128 wide = static_cast<unsigned __int128>(sig);
    if (d <= 64) return wide << (64 - d);
    if (d < 128) {
      const int s = d - 64;
      return (wide >> s) | ((sig & ((std::uint64_t{1} << s) - 1)) != 0);
    }
    return 1;
  }

  static int compare(SoftExt a, SoftExt b) {
    if (a.isNan() || b.isNan()) return kUnordered;
    if (a.sig_ == 0 && b.sig_ == 0) return kEqual;  // +0 == −0
    if (a.neg_ != b.neg_) return a.neg_ ? kLess : kGreater;
    int magnitude = kEqual;
    if (a.exp_ != b.exp_) magnitude = a.exp_ < b.exp_ ? kLess : kGreater;
    else if (a.sig_ != b.sig_) magnitude = a.sig_ < b.sig_ ? kLess : kGreater;
    return a.neg_ ? -magnitude : magnitude;
  }

  static SoftExt fromSpecialDouble(std::uint64_t bits);
  double specialToDouble() const;
  static SoftExt addSpecial(SoftExt a, SoftExt b);
  static SoftExt subtractSpecial(SoftExt a, SoftExt b);
  static SoftExt multiplySpecial(SoftExt a, SoftExt b);
  static SoftExt roundPackSpecial(std::uint32_t neg, std::int32_t e, unsigned __int128 m);
  static SoftExt nanOf(SoftExt a, SoftExt b);
  static SoftExt defaultNan();
  static SoftExt infinity(std::uint32_t neg) { return SoftExt(kIntegerBit, kSpecialExp, neg); }
  static SoftExt zero(std::uint32_t neg) { return SoftExt(0, kZeroExp, neg); }

  std::uint64_t sig_ = 0;
  std::int32_t exp_ = kZeroExp;
  std::uint32_t neg_ = 0;
};

}  // namespace numeric
