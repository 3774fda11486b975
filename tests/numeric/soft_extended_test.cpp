// The software extended type: known results on every processor, and on x86 every operation over
// the edge operands and many random ones, bit for bit against the x87 unit.
#include "numeric/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>

#include "numeric/ext_operands.h"
#include "numeric/extended.h"

namespace {

using numeric::ExtBits;
using numeric::SoftExt;

// Patterns are compared as this text so that a failure prints them readably: 1.0 is
// 3fff:8000000000000000. The text takes 21 characters and the closing null, within the 32 of the
// buffer.
std::string show(ExtBits b) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return text;
}

// Comparing bits tells −0 from +0 and lets a NaN equal itself, neither of which == on doubles
// does.
std::uint64_t doubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

enum class Op { Add, Subtract, Multiply, Divide };

// One template for the software type and the x87 type, so that both run the very same operation.
// The return after the switch is not reached for the four values of Op.
template <class E>
E apply(Op op, E a, E b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;
  }
  return a;
}

// Results worked out by hand, which every build must give (the x87 unit's own, on x86).
struct Known {
  const char* what;
  Op op;
  ExtBits a, b;
  ExtBits result;
  // Kept beside the extended result because rounding twice can differ from rounding once. In the
  // first row the exact sum 1 + 2⁻⁵³ + 2⁻¹⁰⁵ would round directly to 1 + 2⁻⁵², but the extended
  // step drops the 2⁻¹⁰⁵, which leaves a tie that goes to 1.
  std::uint64_t stored;  // the result rounded to double
};

// Each row pins both steps. For the largest double squared, the exponent field 0x47FE is 16383 +
// 2047, well inside the extended range, while the stored double is already ∞. A new row needs its
// result as a pattern and its stored double worked out separately.
const Known kKnown[] = {
    {"1 + (2⁻⁵³ + 2⁻¹⁰⁵): the extended sum is a double's tie, which goes to even",
     Op::Add,
     ext_test::bitsOfDouble(1.0),
     ext_test::bitsOfDouble(0x1.0000000000001p-53),
     {0x3FFF, 0x8000000000000400},
     doubleBits(1.0)},
    {"∞ − ∞ is the default NaN, stored negative", Op::Subtract,
     ext_test::bitsOfDouble(__builtin_inf()), ext_test::bitsOfDouble(__builtin_inf()),
     numeric::kDefaultNan, 0xFFF8000000000000},
    {"0 · ∞",
     Op::Multiply,
     {0x8000, 0},
     {0x7FFF, 0x8000000000000000},
     numeric::kDefaultNan,
     0xFFF8000000000000},
    {"0 / 0", Op::Divide, {0, 0}, {0x8000, 0}, numeric::kDefaultNan, 0xFFF8000000000000},
    {"of two NaNs with one significand, the positive",
     Op::Add,
     {0xFFFF, 0xC000000000000001},
     {0x7FFF, 0xC000000000000001},
     {0x7FFF, 0xC000000000000001},
     0x7FF8000000000000},
    {"of two NaNs, the larger significand, made quiet",
     Op::Multiply,
     {0x7FFF, 0x8000000000000003},
     {0xFFFF, 0x8000000000000002},
     {0x7FFF, 0xC000000000000003},
     0x7FF8000000000000},
    {"x − NaN keeps the NaN's sign",
     Op::Subtract,
     ext_test::bitsOfDouble(1.0),
     {0xFFFF, 0xC000000000000800},
     {0xFFFF, 0xC000000000000800},
     0xFFF8000000000001},
    {"2⁻¹⁰⁷⁴ · 0.5 is a tie between 0 and the smallest subnormal: 0",
     Op::Multiply,
     ext_test::bitsOfDouble(0x1p-1074),
     ext_test::bitsOfDouble(0.5),
     {0x3BCC, 0x8000000000000000},
     0},
    {"2⁻¹⁰⁷⁴ · 0.75 rounds up to the smallest subnormal",
     Op::Multiply,
     ext_test::bitsOfDouble(0x1p-1074),
     ext_test::bitsOfDouble(0.75),
     {0x3BCC, 0xC000000000000000},
     1},
    {"2⁻¹⁰⁷⁴ · 1.5 is a tie, to the even 2·2⁻¹⁰⁷⁴",
     Op::Multiply,
     ext_test::bitsOfDouble(0x1p-1074),
     ext_test::bitsOfDouble(1.5),
     {0x3BCD, 0xC000000000000000},
     2},
    {"the largest double and half a unit is a tie, to ∞",
     Op::Add,
     ext_test::bitsOfDouble(0x1.fffffffffffffp1023),
     ext_test::bitsOfDouble(0x1p970),
     {0x43FE, 0xFFFFFFFFFFFFFC00},
     0x7FF0000000000000},
    {"the largest double squared stays extended",
     Op::Multiply,
     ext_test::bitsOfDouble(0x1.fffffffffffffp1023),
     ext_test::bitsOfDouble(0x1.fffffffffffffp1023),
     {0x47FE, 0xFFFFFFFFFFFFF000},
     0x7FF0000000000000},
    {"the smallest denormal halved is a tie, to 0",
     Op::Multiply,
     {0x0000, 1},
     ext_test::bitsOfDouble(0.5),
     {0, 0},
     0},
    {"the smallest denormal times 1.5 is a tie, to 2",
     Op::Multiply,
     {0x0000, 1},
     ext_test::bitsOfDouble(1.5),
     {0x0000, 2},
     0},
    {"the largest extended value doubled overflows",
     Op::Add,
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     {0x7FFE, 0xFFFFFFFFFFFFFFFF},
     {0x7FFF, 0x8000000000000000},
     0x7FF0000000000000},
    {"1 / 3",
     Op::Divide,
     ext_test::bitsOfDouble(1.0),
     ext_test::bitsOfDouble(3.0),
     {0x3FFD, 0xAAAAAAAAAAAAAAAB},
     doubleBits(1.0 / 3.0)},
    {"−1 / 0 is −∞",
     Op::Divide,
     ext_test::bitsOfDouble(-1.0),
     {0, 0},
     {0xFFFF, 0x8000000000000000},
     0xFFF0000000000000},
    {"x − x is +0",
     Op::Subtract,
     ext_test::bitsOfDouble(-2.11),
     ext_test::bitsOfDouble(-2.11),
     {0, 0},
     0},
    {"−0 + −0 is −0", Op::Add, {0x8000, 0}, {0x8000, 0}, {0x8000, 0}, 0x8000000000000000},
    {"(3.23)/640 of the default window",
     Op::Divide,
     {0x4000, 0xCEB851EB851EB800},
     ext_test::bitsOfDouble(640.0),
     {0x3FF7, 0xA5604189374BC666},
     0x3F74AC083126E979},
};

// Checks the extended pattern before the stored double, so a failure shows whether the operation
// or only the conversion to double went wrong. The type's name goes into the message because both
// types run the same table.
template <class E>
void checkKnown(const char* type) {
  for (const Known& k : kKnown) {
    const E r = apply(k.op, E::fromBits(k.a), E::fromBits(k.b));
    EXPECT_EQ(show(r.bits()), show(k.result)) << type << ": " << k.what;
    EXPECT_EQ(doubleBits(static_cast<double>(r)), k.stored) << type << ": " << k.what;
  }
}

TEST(SoftExt, GivesTheKnownResults) { checkKnown<SoftExt>("software"); }

TEST(SoftExt, TakesDoublesAndIntegersExactly) {
  for (double d : ext_test::edgeDoubles()) {
    // The expected pattern comes from bitsOfDouble, which uses integer operations alone and so
    // does not lean on the type under test.
    EXPECT_EQ(show(SoftExt(d).bits()), show(ext_test::bitsOfDouble(d))) << d;
    const double back = static_cast<double>(SoftExt(d));
    // A signalling NaN comes back quiet; everything else as it was.
    const std::uint64_t quiet = d != d ? std::uint64_t{1} << 51 : 0;
    // Setting bit 51 is what makes a NaN quiet: 0x7FF0000000000001 has to come back as
    // 0x7FF8000000000001, its payload kept. For other values nothing is set, and even the sign of
    // −0 must survive.
    EXPECT_EQ(doubleBits(back), doubleBits(d) | quiet) << d;
  }
  EXPECT_EQ(show(SoftExt(-1).bits()), show({0xBFFF, 0x8000000000000000}));
  // The magnitude 2⁶³ does not fit a signed 64-bit integer, so this value is the edge case of
  // taking the absolute value. Its exponent field is 16383 + 63 = 0x403E.
  EXPECT_EQ(show(SoftExt(INT64_MIN).bits()), show({0xC03E, 0x8000000000000000}));
  // All 64 bits fit the significand without rounding, and the unsigned value must not be read as
  // −1.
  EXPECT_EQ(show(SoftExt(UINT64_MAX).bits()), show({0x403E, 0xFFFFFFFFFFFFFFFF}));
  EXPECT_EQ(show(SoftExt(0).bits()), show({0, 0}));
  // 349 is 101011101 in binary; its top bit stands for 2⁸, so the field is 16383 + 8 = 0x4007, and
  // the bits moved to the top give 0xAE80.
  EXPECT_EQ(show(SoftExt(std::int16_t{349}).bits()), show({0x4007, 0xAE80000000000000}));
}

TEST(SoftExt, TruncatesAndRoundsToIntegersEverywhere) {
  struct Case {
    ExtBits value;
    // Truncation goes towards zero, rounding takes halves away from zero (2.5 to 3, −2.5 to −3).
    // NaN, infinity and results out of range give INT64_MIN, which is also the proper answer for
    // −2⁶³, so that value alone does not tell a caller of an error.
    std::int64_t truncated, rounded;
  };
  // The two conversions can part at the range's end: 2⁶³ − 0.5 truncates to INT64_MAX, but rounds
  // to 2⁶³, which no longer fits and gives INT64_MIN.
  const Case cases[] = {
      {ext_test::bitsOfDouble(2.5), 2, 3},
      {ext_test::bitsOfDouble(-2.5), -2, -3},
      {ext_test::bitsOfDouble(-0.4999999999999999), 0, 0},
      {ext_test::bitsOfDouble(0.5), 0, 1},
      {ext_test::bitsOfDouble(639.99999999999989), 639, 640},
      {{0x403D, 0xFFFFFFFFFFFFFFFF}, INT64_MAX, INT64_MIN},  // 2⁶³ − 0.5
      {{0xC03D, 0xFFFFFFFFFFFFFFFF}, INT64_MIN + 1, INT64_MIN},
      {{0xC03E, 0x8000000000000000}, INT64_MIN, INT64_MIN},  // −2⁶³ itself
      {{0x403E, 0x8000000000000000}, INT64_MIN, INT64_MIN},  // 2⁶³: out of range
      {{0x7FFF, 0x8000000000000000}, INT64_MIN, INT64_MIN},
      {numeric::kDefaultNan, INT64_MIN, INT64_MIN},
      {{0x8000, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoftExt::fromBits(c.value).truncated(), c.truncated) << show(c.value);
    EXPECT_EQ(SoftExt::fromBits(c.value).rounded(), c.rounded) << show(c.value);
#ifdef TROLLDYP_X87_EXTENDED
    // The unit is held to the same expected numbers, which confirms the table itself.
    EXPECT_EQ(numeric::X87Ext::fromBits(c.value).truncated(), c.truncated) << show(c.value);
    EXPECT_EQ(numeric::X87Ext::fromBits(c.value).rounded(), c.rounded) << show(c.value);
#endif
  }
}

#ifdef TROLLDYP_X87_EXTENDED

using numeric::X87Ext;

// If this passes while the software test fails, the table is right and the software type differs
// from the unit.
TEST(X87Ext, GivesTheKnownResults) { checkKnown<X87Ext>("x87"); }

// Every result, stored value, comparison and conversion of the pair (a, b), compared.
void compareWithUnit(ExtBits a, ExtBits b, int& failures) {
  const X87Ext xa = X87Ext::fromBits(a), xb = X87Ext::fromBits(b);
  const SoftExt sa = SoftExt::fromBits(a), sb = SoftExt::fromBits(b);
  // Counts every difference but prints only the first 20. The counter belongs to the calling test
  // and runs on across its pairs, so one broken operation does not flood the output; the test
  // checks the total at its end.
  const auto fail = [&](const char* what, const std::string& unit, const std::string& soft) {
    if (++failures <= 20)
      ADD_FAILURE() << what << " of " << show(a) << ", " << show(b) << ": x87 " << unit
                    << ", software " << soft;
  };
  // Comes first, because a pattern changed on loading would make the differences after it
  // misleading.
  if (xa.bits() != sa.bits()) fail("pattern", show(xa.bits()), show(sa.bits()));
  for (Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide}) {
    // Indexed by the value of Op, so the names must stay in the order of the enumerators.
    const char* names[] = {"sum", "difference", "product", "quotient"};
    const ExtBits x = apply(op, xa, xb).bits(), s = apply(op, sa, sb).bits();
    if (x != s) fail(names[static_cast<int>(op)], show(x), show(s));
  }
  const auto stored = [](auto v) { return std::to_string(doubleBits(static_cast<double>(v))); };
  if (stored(xa) != stored(sa)) fail("double", stored(xa), stored(sa));
  // Both types start from this same double, so a difference in storing is not reported again as
  // one in loading.
  const double d = static_cast<double>(xa);
  if (X87Ext(d).bits() != SoftExt(d).bits()) fail("from double", show(X87Ext(d).bits()), "");
  // Packs the six comparisons into one number, a bit each. Less gives 1 + 2 + 32 = 35, equal 2 + 8
  // + 16 = 26, greater 4 + 8 + 32 = 44, and a NaN on either side 32, as only != holds. Each
  // operator is tried by itself because with NaN none follows from another's opposite.
  const auto order = [](auto p, auto q) {
    return std::to_string((p < q) | (p <= q) << 1 | (p > q) << 2 | (p >= q) << 3 | (p == q) << 4 |
                          (p != q) << 5);
  };
  if (order(xa, xb) != order(sa, sb)) fail("comparison", order(xa, xb), order(sa, sb));
  // From here on only a is looked at; in the test over the edge operands each b has its turn as a.
  if ((-xa).bits() != (-sa).bits()) fail("negation", show((-xa).bits()), show((-sa).bits()));
  if (xa.abs().bits() != sa.abs().bits()) fail("abs", show(xa.abs().bits()), "");
  if (xa.truncated() != sa.truncated())
    fail("truncation", std::to_string(xa.truncated()), std::to_string(sa.truncated()));
  if (xa.rounded() != sa.rounded())
    fail("rounding", std::to_string(xa.rounded()), std::to_string(sa.rounded()));
  if (xa.isNan() != sa.isNan() || xa.isFinite() != sa.isFinite() ||
      xa.isNegative() != sa.isNegative())
    fail("class", show(a), "");
}

TEST(SoftExtAgainstX87, EveryOperationOverTheEdgeOperands) {
  // Ordered pairs, each operand with itself too: differences and quotients depend on the order,
  // and x − x and x / x are cases of their own.
  const auto operands = ext_test::edgeOperands();
  int failures = 0;
  for (ExtBits a : operands)
    for (ExtBits b : operands) compareWithUnit(a, b, failures);
  EXPECT_EQ(failures, 0);
}

TEST(SoftExtAgainstX87, EveryOperationOverRandomOperands) {
  // The fixed seed gives the same operands on each run, so a reported pair can be met again.
  ext_test::OperandGenerator generator(0x5EED0F87);
  int failures = 0;
  for (int i = 0; i < 300000; ++i) {
    const auto [a, b] = generator.pair();
    compareWithUnit(a, b, failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST(SoftExtAgainstX87, IntegersOfEveryWidth) {
  ext_test::OperandGenerator generator(7);
  for (int i = 0; i < 20000; ++i) {
    // The arithmetic shift keeps the sign and narrows the value step by step: by 0 it has all 64
    // bits, by 63 only 0 or −1 is left.
    const auto v = static_cast<std::int64_t>(generator.significand()) >> (i % 64);
    ASSERT_EQ(show(X87Ext(v).bits()), show(SoftExt(v).bits())) << v;
    // The same bits without a sign, so that negative values become integers from 2⁶³ up, which the
    // signed conversion cannot reach.
    const auto u = static_cast<std::uint64_t>(v);
    ASSERT_EQ(show(X87Ext(u).bits()), show(SoftExt(u).bits())) << u;
  }
}

#endif

}  // namespace
