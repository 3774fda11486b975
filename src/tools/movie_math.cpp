#include "tools/movie_math.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tools::portable {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ln 2 split so that k · kLn2High is exact for |k| < 2^11 (its low bits are zero).
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 0.70710678118654752440;

// e^r − 1 for |r| ≤ ln 2 / 2 + a little: the Taylor series to r^16/16! (its remainder is below
// 2^-60 of the result there), summed from the smallest term up.
double expm1Series(double r) {
  double sum = 0;
  for (int n = 16; n >= 2; --n) sum = r / n * (1 + sum);
  return r * (1 + sum);
}

// log((1 + s) / (1 − s)) = 2 (s + s³/3 + s⁵/5 + …) for |s| ≤ 0.1716 (s² ≤ 0.0295: twelve terms
// leave a remainder below 2^-62 of the result).
double logRatioSeries(double s) {
  const double s2 = s * s;
  double sum = 0;
  for (int n = 25; n >= 3; n -= 2) sum = s2 * (1.0 / n + sum);
  return 2 * (s + s * sum);
}

}  // namespace

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return kInf;
  if (x < -745.1332191019412) return 0;
  // x = k ln 2 + r, |r| ≤ ln 2 / 2; e^x = 2^k (1 + expm1(r)).
  const double k = std::nearbyint(x * kInvLn2);
  const double r = (x - k * kLn2High) - k * kLn2Low;
  const double value = 1 + expm1Series(r);
  // Two steps, so that neither scale overflows before the product does or does not.
  const int half = static_cast<int>(k) / 2;
  return std::ldexp(std::ldexp(value, half), static_cast<int>(k) - half);
}

double expm1(double x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) <= 0.35) return expm1Series(x);
  if (x < -40) return -1;
  return exp(x) - 1;
}

double log(double x) {
  if (std::isnan(x)) return x;
  if (x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  // x = m 2^e with m in [√½, √2); log m = log((1 + s) / (1 − s)) with s = (m − 1) / (m + 1).
  int e = 0;
  double m = std::frexp(x, &e);  // m in [½, 1), exact, subnormals too
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1);  // m − 1 is exact here
  return e * kLn2High + (e * kLn2Low + logRatioSeries(s));
}

double log1p(double x) {
  if (std::isnan(x)) return x;
  // Near 0 the series on s = x / (2 + x) keeps the relative accuracy that 1 + x would lose.
  if (x > -0.29 && x < 0.41) return logRatioSeries(x / (2 + x));
  return log(1 + x);
}

namespace {

// e^a / 2 for a near the top of the double range, where e^a alone would overflow: e^(a/2) squared
// and halved (a/2 is exact, so the argument loses nothing).
double halfExpOfLarge(double a) {
  const double e = exp(a / 2);
  return e / 2 * e;
}

}  // namespace

double sinh(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  double value;
  if (a <= 0.35) {
    const double e = expm1Series(a);  // sinh a = (E + E / (E + 1)) / 2 with E = e^a − 1
    value = (e + e / (e + 1)) / 2;
  } else if (a > 709) {
    value = halfExpOfLarge(a);
  } else {
    const double e = exp(a);
    value = (e - 1 / e) / 2;
  }
  return x < 0 ? -value : value;
}

double cosh(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a > 709) return halfExpOfLarge(a);
  const double e = exp(a);
  return (e + 1 / e) / 2;
}

double asinh(double x) {
  if (std::isnan(x) || std::isinf(x)) return x;
  const double a = std::fabs(x);
  double value;
  if (a > 0x1p28) {
    value = log(a) + (kLn2High + kLn2Low);  // √(a² + 1) is a to double precision
  } else if (a < 0x1p-28) {
    return x;  // asinh x = x (1 − x²/6 …): x itself to double precision, −0 too
  } else {
    // asinh a = log1p(a + a² / (1 + √(1 + a²))), which keeps its accuracy for small a.
    value = log1p(a + a * a / (1 + std::sqrt(1 + a * a)));
  }
  return x < 0 ? -value : value;
}

double hypot(double x, double y) {
  if (std::isinf(x) || std::isinf(y)) return kInf;
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  double big = std::fabs(x), small = std::fabs(y);
  if (small > big) std::swap(big, small);
  if (big == 0) return 0;
  const double q = small / big;
  return big * std::sqrt(1 + q * q);
}

}  // namespace tools::portable
