// The movie planner's own elementary functions against the C library's extended-precision ones:
// within a few units in the last place over edge and random arguments, and the special values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tools/movie_math.h"

namespace tools {
namespace {

using Ld = long double;

// A table pairs each function under test with the long double version from the C library and a
// range of arguments. For every row, a list of fixed and random arguments is built, cut to the
// range, and the distance between the two results is measured in units of the last place of a
// double. Results outside those ranges, with infinities, NaN and signed zeros, are checked one by
// one in a separate test.
struct Function {
  const char* name;
  double (*portable)(double);
  Ld (*reference)(Ld);
  double low, high;  // the range of the random arguments (uniform in the exponent's sign too)
};

// The ranges end just short of overflow: exp passes the largest double a little above 709.78, sinh
// and cosh a little above 710.47. For log1p the range stops at -0.999, short of the pole at -1.
// The lambdas select the long double overloads and convert to plain function pointers.
const Function kFunctions[] = {
    {"exp", portable::exp, [](Ld x) { return std::exp(x); }, -745, 709},
    {"expm1", portable::expm1, [](Ld x) { return std::expm1(x); }, -40, 709},
    {"log", portable::log, [](Ld x) { return std::log(x); }, 0, 1e300},
    {"log1p", portable::log1p, [](Ld x) { return std::log1p(x); }, -0.999, 1e300},
    {"sinh", portable::sinh, [](Ld x) { return std::sinh(x); }, -710, 710},
    {"cosh", portable::cosh, [](Ld x) { return std::cosh(x); }, -710, 710},
    {"asinh", portable::asinh, [](Ld x) { return std::asinh(x); }, -1e300, 1e300},
};

// Units in the last place of double between a result and the extended reference.
double ulpsApart(double value, Ld reference) {
  const double rounded = static_cast<double>(reference);
  // Equal infinities count as no distance, which log(0) needs, as its range includes 0. If only
  // one side is infinite, the next line returns a distance far above the limit.
  if (value == rounded) return 0;
  if (std::isinf(rounded) || std::isinf(value)) return 1e9;
  const double ulp = std::nextafter(std::fabs(rounded), std::numeric_limits<double>::infinity()) -
                     std::fabs(rounded);
  // The distance is taken from the unrounded reference, so even a correctly rounded result can be
  // up to half a unit away. With reference 1 + 2^-54 and value 1 + 2^-52 it is 0.75. A NaN result
  // gives NaN here, which also fails the limit.
  return static_cast<double>(std::fabs(static_cast<Ld>(value) - reference) / ulp);
}

std::vector<double> arguments(const Function& f) {
  std::vector<double> xs = {0.0,       -0.0,
                            1e-300,    -1e-300,
                            1e-20,     -1e-20,
                            0.1,       -0.1,
                            0.34,      -0.34,
                            0.36,      -0.36,
                            0.5,       1,
                            -1,        2,
                            -2,        10,
                            -10,       100,
                            -100,      0.6931471805599453,
                            1e-8,      0.9999999,
                            1.0000001, 3.5e-310};
  // The fixed seed gives the same arguments on every run with the same standard library.
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> uniform(f.low, f.high);
  std::uniform_real_distribution<double> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    xs.push_back(uniform(random));
    // A power of two times 1 to 1.75, since i % 7 / 8.0 groups as (i % 7) / 8.0: i = 9 gives 1.25,
    // and an odd i is positive. Uniform draws up to 1e300 would almost never come near 1.
    const double small = std::ldexp(1.0, static_cast<int>(exponent(random))) * (1 + i % 7 / 8.0);
    xs.push_back(i % 2 ? small : -small);
  }
  // Arguments outside the function's domain or range are dropped: -1 for log, -100 for expm1. A
  // -0.0 stays in for log, because it compares equal to the lower bound 0.
  std::vector<double> inRange;
  for (const double x : xs)
    if (x >= f.low && x <= f.high) inRange.push_back(x);
  return inRange;
}

TEST(MovieMath, WithinAFewUnitsInTheLastPlace) {
  for (const Function& f : kFunctions) {
    SCOPED_TRACE(f.name);
    double worst = 0;
    for (const double x : arguments(f)) {
      const double apart = ulpsApart(f.portable(x), f.reference(x));
      if (apart > worst) worst = apart;
      ASSERT_LE(apart, 4) << x;
    }
    // Reached only when every argument passed; it puts the largest distance seen into the test
    // report.
    RecordProperty(f.name, std::to_string(worst));
  }
}

TEST(MovieMath, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(portable::exp(1000), inf);
  EXPECT_EQ(portable::exp(-1000), 0);
  EXPECT_EQ(portable::expm1(-1000), -1);
  EXPECT_EQ(portable::log(0), -inf);
  EXPECT_TRUE(std::isnan(portable::log(-1)));
  EXPECT_EQ(portable::log(inf), inf);
  EXPECT_EQ(portable::cosh(-1000), inf);
  EXPECT_EQ(portable::sinh(-1000), -inf);
  EXPECT_EQ(portable::asinh(-inf), -inf);
  // -0.0 == 0.0 holds, so only the sign bit shows that the zero kept its sign.
  EXPECT_TRUE(std::signbit(portable::asinh(-0.0)));
  EXPECT_TRUE(std::signbit(portable::expm1(-0.0)));
  for (double (*f)(double) : {portable::exp, portable::expm1, portable::log, portable::log1p,
                              portable::sinh, portable::cosh, portable::asinh})
    EXPECT_TRUE(std::isnan(f(nan)));
  EXPECT_EQ(portable::hypot(3, -4), 5);
  // 1e300 squared overflows a double, so the plain square root of a sum of squares would give
  // infinity here.
  EXPECT_EQ(portable::hypot(1e300, 1e300), std::hypot(1e300, 1e300));
  EXPECT_EQ(portable::hypot(0, -0.0), 0);
  // An infinite side makes the length infinite whatever the other one is, so infinity wins over
  // NaN, as in the C standard's hypot.
  EXPECT_EQ(portable::hypot(nan, inf), inf);
}

}  // namespace
}  // namespace tools
