// x87 extended precision on the x87 unit itself: the same operations as SoftExt
// (soft_extended.h), each one x87 instruction on a long double, which on x86 Linux is the unit's
// 80-bit format. Only for x86 processors; elsewhere long double is another format.
#pragma once

#if !(defined(__x86_64__) || defined(__i386__))
#error "x87_extended.h is for x86 processors (the x87 unit)"
#endif

#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/ext_bits.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is the x87 80-bit format on x86 Linux");

namespace numeric {

class X87Ext {
 public:
  constexpr X87Ext() = default;                  // +0
  constexpr X87Ext(double value) : v_(value) {}  // NOLINT(google-explicit-constructor)
  template <std::integral I>
  constexpr X87Ext(I value) : v_(static_cast<long double>(value)) {}  // NOLINT

  explicit constexpr operator double() const { return static_cast<double>(v_); }

  friend constexpr X87Ext operator+(X87Ext a, X87Ext b) { return X87Ext(a.v_ + b.v_, 0); }
  friend constexpr X87Ext operator-(X87Ext a, X87Ext b) { return X87Ext(a.v_ - b.v_, 0); }
  friend constexpr X87Ext operator*(X87Ext a, X87Ext b) { return X87Ext(a.v_ * b.v_, 0); }
  friend constexpr X87Ext operator/(X87Ext a, X87Ext b) { return X87Ext(a.v_ / b.v_, 0); }
  constexpr X87Ext operator-() const { return X87Ext(-v_, 0); }

  friend constexpr bool operator==(X87Ext a, X87Ext b) { return a.v_ == b.v_; }
  friend constexpr bool operator!=(X87Ext a, X87Ext b) { return a.v_ != b.v_; }
  friend constexpr bool operator<(X87Ext a, X87Ext b) { return a.v_ < b.v_; }
  friend constexpr bool operator>(X87Ext a, X87Ext b) { return a.v_ > b.v_; }
  friend constexpr bool operator<=(X87Ext a, X87Ext b) { return a.v_ <= b.v_; }
  friend constexpr bool operator>=(X87Ext a, X87Ext b) { return a.v_ >= b.v_; }

  // Toward zero; INT64_MIN for NaN and for values outside the 64-bit range.
  constexpr std::int64_t truncated() const {
    if (!(v_ > -9223372036854775809.0L && v_ < 9223372036854775808.0L)) return INT64_MIN;
    return static_cast<std::int64_t>(v_);
  }
  // To the nearest integer, halfway cases away from zero; INT64_MIN as above.
  constexpr std::int64_t rounded() const {
    const std::int64_t whole = truncated();
    if (whole == INT64_MIN) return whole;
    const long double fraction = v_ - static_cast<long double>(whole);  // exact
    if (fraction >= 0.5L) return whole == INT64_MAX ? INT64_MIN : whole + 1;
    if (fraction <= -0.5L) return whole - 1;
    return whole;
  }

  constexpr bool isNan() const { return v_ != v_; }
  bool isFinite() const { return __builtin_isfinite(v_); }
  bool isNegative() const { return __builtin_signbit(v_); }
  X87Ext abs() const { return X87Ext(__builtin_fabsl(v_), 0); }

  ExtBits bits() const {
    ExtBits b{};
    std::memcpy(&b.significand, &v_, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&v_) + 8, 2);
    return b;
  }
  // The integer bit is taken from the exponent field, as SoftExt::fromBits does.
  static X87Ext fromBits(ExtBits b) {
    if ((b.signExponent & 0x7FFF) != 0) b.significand |= std::uint64_t{1} << 63;
    else b.significand &= ~(std::uint64_t{1} << 63);
    long double v = 0;
    std::memcpy(&v, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &b.signExponent, 2);
    return X87Ext(v, 0);
  }

  constexpr long double value() const { return v_; }

 private:
  constexpr X87Ext(long double v, int) : v_(v) {}
  long double v_ = 0;
};

}  // namespace numeric
