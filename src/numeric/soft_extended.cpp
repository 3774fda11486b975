// The uncommon paths of the software extended type: zeros, infinities, NaN, subnormal doubles,
// results outside the normal extended range, and division.
#include "numeric/soft_extended.h"

namespace numeric {

namespace {

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;
constexpr std::int32_t kLeastExp = -16445;  // the exponent of the smallest extended denormal

// m / 2^s rounded to the nearest integer, ties to even, for s >= 1 (a sticky lowest bit of m is
// never a tie by itself: it stands for a value strictly between two integers).
unsigned __int128 roundShift(unsigned __int128 m, int s) {
  if (s > 128) return 0;  // m < 2¹²⁸ <= 2^(s − 1): below one half
  const unsigned __int128 one = 1;
  const unsigned __int128 q = s < 128 ? m >> s : 0;
  const unsigned __int128 rest = s < 128 ? m & ((one << s) - 1) : m;
  const unsigned __int128 half = one << (s - 1);
  return q + ((rest > half || (rest == half && (q & 1))) ? 1 : 0);
}

}  // namespace

SoftExt SoftExt::fromSpecialDouble(std::uint64_t bits) {
  const auto neg = static_cast<std::uint32_t>(bits >> 63);
  const std::uint64_t fraction = bits & kFractionMask;
  if (((bits >> 52) & 0x7FF) == 0x7FF) {
    if (fraction == 0) return infinity(neg);
    return SoftExt(kIntegerBit | kQuietBit | (fraction << 11), kSpecialExp, neg);
  }
  if (fraction == 0) return zero(neg);
  // A subnormal double, fraction·2⁻¹⁰⁷⁴, normalised.
  const int lz = std::countl_zero(fraction);
  return SoftExt(fraction << lz, -1074 + 63 - lz, neg);
}

double SoftExt::specialToDouble() const {
  const std::uint64_t sign = static_cast<std::uint64_t>(neg_) << 63;
  if (exp_ == kZeroExp) return std::bit_cast<double>(sign);
  if (exp_ == kSpecialExp) {
    if (sig_ == kIntegerBit) return std::bit_cast<double>(sign | kDoubleInfinity);
    return std::bit_cast<double>(sign | kDoubleInfinity | ((sig_ >> 11) & kFractionMask) |
                                 kDoubleQuietBit);
  }
  if (exp_ > 1023) return std::bit_cast<double>(sign | kDoubleInfinity);
  // Below the normal doubles: the significand rounded to a multiple of 2⁻¹⁰⁷⁴. A result of 2⁵²
  // is the smallest normal double, whose pattern the same sum gives.
  const int shift = 11 + (-1022 - exp_);
  const auto r = static_cast<std::uint64_t>(
      roundShift(static_cast<unsigned __int128>(sig_) << 64, shift + 64));
  return std::bit_cast<double>(sign | r);
}

SoftExt SoftExt::roundPackSpecial(std::uint32_t neg, std::int32_t e, unsigned __int128 m) {
  if (e > kMaxExp) return infinity(neg);
  // Gradual underflow: m·2^(e − 127) rounded once to a multiple of 2⁻¹⁶⁴⁴⁵.
  const auto r = static_cast<std::uint64_t>(roundShift(m, 64 + (kMinNormalExp - e)));
  if (r == 0) return zero(neg);
  const int lz = std::countl_zero(r);
  return SoftExt(r << lz, kLeastExp + 63 - lz, neg);
}

SoftExt SoftExt::defaultNan() { return fromBits(kDefaultNan); }

SoftExt SoftExt::nanOf(SoftExt a, SoftExt b) {
  SoftExt r = a.isNan() ? a : b;
  if (a.isNan() && b.isNan()) {
    if (a.sig_ != b.sig_) r = a.sig_ > b.sig_ ? a : b;
    else r = a.neg_ ? b : a;
  }
  r.sig_ |= kQuietBit;
  return r;
}

SoftExt SoftExt::addSpecial(SoftExt a, SoftExt b) {
  if (a.isNan() || b.isNan()) return nanOf(a, b);
  if (a.exp_ == kSpecialExp) {
    if (b.exp_ == kSpecialExp && a.neg_ != b.neg_) return defaultNan();
    return a;
  }
  if (b.exp_ == kSpecialExp) return b;
  if (a.exp_ == kZeroExp) return b.exp_ == kZeroExp ? zero(a.neg_ & b.neg_) : b;
  return a;  // b is a zero
}

SoftExt SoftExt::subtractSpecial(SoftExt a, SoftExt b) {
  if (a.isNan() || b.isNan()) return nanOf(a, b);  // the NaN operand keeps its sign
  return addSpecial(a, b.negated());
}

SoftExt SoftExt::multiplySpecial(SoftExt a, SoftExt b) {
  if (a.isNan() || b.isNan()) return nanOf(a, b);
  const std::uint32_t neg = a.neg_ ^ b.neg_;
  if (a.exp_ == kSpecialExp || b.exp_ == kSpecialExp) {
    if (a.exp_ == kZeroExp || b.exp_ == kZeroExp) return defaultNan();
    return infinity(neg);
  }
  return zero(neg);
}

SoftExt operator/(SoftExt a, SoftExt b) {
  using U = unsigned __int128;
  const std::uint32_t neg = a.neg_ ^ b.neg_;
  if (SoftExt::ordinary(a, b)) [[likely]] {
    // 128 bits of the quotient of the significands, in two long divisions, and whether anything
    // is left.
    const U n = static_cast<U>(a.sig_) << 64;
    const U q1 = n / b.sig_;  // 2⁶³ < q1 < 2⁶⁵
    const U n2 = (n % b.sig_) << 64;
    const auto q2 = static_cast<std::uint64_t>(n2 / b.sig_);
    const U rest = (n2 % b.sig_) != 0 ? 1 : 0;
    std::int32_t e = a.exp_ - b.exp_;
    U m;
    if (q1 >> 64) {
      m = (q1 << 63) | (q2 >> 1) | (q2 & 1) | rest;
    } else {
      m = (q1 << 64) | q2 | rest;
      --e;
    }
    return SoftExt::roundPack(neg, e, m);
  }
  if (a.isNan() || b.isNan()) return SoftExt::nanOf(a, b);
  const bool aInfinite = a.exp_ == SoftExt::kSpecialExp;
  const bool bInfinite = b.exp_ == SoftExt::kSpecialExp;
  const bool aZero = a.exp_ == SoftExt::kZeroExp;
  const bool bZero = b.exp_ == SoftExt::kZeroExp;
  if ((aInfinite && bInfinite) || (aZero && bZero)) return SoftExt::defaultNan();
  if (aInfinite || bZero) return SoftExt::infinity(neg);
  return SoftExt::zero(neg);  // a zero, or b infinite
}

std::int64_t SoftExt::truncated() const {
  constexpr std::int64_t kIndefinite = INT64_MIN;
  if (exp_ == kZeroExp) return 0;
  if (exp_ == kSpecialExp || exp_ >= 63) return kIndefinite;  // −2⁶³ itself is the same value
  if (exp_ < 0) return 0;
  const std::uint64_t magnitude = sig_ >> (63 - exp_);
  return neg_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int64_t SoftExt::rounded() const {
  constexpr std::int64_t kIndefinite = INT64_MIN;
  if (exp_ == kZeroExp || exp_ < -1) return 0;
  if (exp_ == kSpecialExp || exp_ >= 63) return kIndefinite;
  std::uint64_t magnitude = 1;  // 0.5 <= |x| < 1
  if (exp_ >= 0) magnitude = (sig_ >> (63 - exp_)) + ((sig_ >> (62 - exp_)) & 1);
  if (magnitude >> 63) return kIndefinite;  // 2⁶³, and −2⁶³ is the same value
  return neg_ ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

ExtBits SoftExt::bits() const {
  const auto sign = static_cast<std::uint16_t>(neg_ << 15);
  if (exp_ == kZeroExp) return {sign, 0};
  if (exp_ == kSpecialExp) return {static_cast<std::uint16_t>(sign | 0x7FFF), sig_};
  if (exp_ >= kMinNormalExp) return {static_cast<std::uint16_t>(sign | (exp_ + 16383)), sig_};
  return {sign, sig_ >> (kMinNormalExp - exp_)};  // a denormal: exact, on the 2⁻¹⁶⁴⁴⁵ grid
}

SoftExt SoftExt::fromBits(ExtBits bits) {
  const auto neg = static_cast<std::uint32_t>(bits.signExponent >> 15);
  const std::int32_t field = bits.signExponent & 0x7FFF;
  if (field == 0x7FFF) return SoftExt(bits.significand | kIntegerBit, kSpecialExp, neg);
  if (field != 0) return SoftExt(bits.significand | kIntegerBit, field - 16383, neg);
  const std::uint64_t m = bits.significand & ~kIntegerBit;
  if (m == 0) return zero(neg);
  const int lz = std::countl_zero(m);
  return SoftExt(m << lz, kLeastExp + 63 - lz, neg);
}

}  // namespace numeric
