// Two extended values of arbitrary bit patterns (read as the x87 unit reads them, the integer bit
// from the exponent field), and every operation of the software extended type on them against
// the x87 unit: sums, differences, products, quotients, their roundings to double, comparisons,
// conversions. Any bit that differs stops the run.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "numeric/soft_extended.h"
#include "numeric/x87_extended.h"

namespace {

using numeric::ExtBits;
using numeric::SoftExt;
using numeric::X87Ext;

ExtBits readBits(const std::uint8_t* bytes) {
  ExtBits b{};
  std::memcpy(&b.significand, bytes, 8);
  std::memcpy(&b.signExponent, bytes + 8, 2);
  return b;
}

void same(ExtBits unit, ExtBits soft) {
  if (unit != soft) std::abort();
}

void same(double unit, double soft) {
  if (std::bit_cast<std::uint64_t>(unit) != std::bit_cast<std::uint64_t>(soft)) std::abort();
}

void compare(X87Ext xa, X87Ext xb, SoftExt sa, SoftExt sb) {
  same(xa.bits(), sa.bits());
  const X87Ext x[] = {xa + xb, xa - xb, xa * xb, xa / xb};
  const SoftExt s[] = {sa + sb, sa - sb, sa * sb, sa / sb};
  for (int i = 0; i < 4; ++i) {
    same(x[i].bits(), s[i].bits());
    same(static_cast<double>(x[i]), static_cast<double>(s[i]));
  }
  if ((xa < xb) != (sa < sb) || (xa <= xb) != (sa <= sb) || (xa == xb) != (sa == sb) ||
      (xa != xb) != (sa != sb) || (xa > xb) != (sa > sb) || (xa >= xb) != (sa >= sb))
    std::abort();
  if (xa.truncated() != sa.truncated() || xa.rounded() != sa.rounded()) std::abort();
}

}  // namespace

// 20 bytes: two patterns (significand, then sign and exponent, little-endian); with 16 more the
// same operations on the two doubles those bytes hold, loaded as the unit loads doubles.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[36] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const ExtBits a = readBits(bytes), b = readBits(bytes + 10);
  compare(X87Ext::fromBits(a), X87Ext::fromBits(b), SoftExt::fromBits(a), SoftExt::fromBits(b));
  double da = 0, db = 0;
  std::memcpy(&da, bytes + 20, 8);
  std::memcpy(&db, bytes + 28, 8);
  compare(X87Ext(da), X87Ext(db), SoftExt(da), SoftExt(db));
  // The chain a step makes: a product of doubles, a difference, a sum, each stored.
  same(static_cast<double>(X87Ext(da) * X87Ext(db) - X87Ext(db) * X87Ext(db) + X87Ext(da)),
       static_cast<double>(SoftExt(da) * SoftExt(db) - SoftExt(db) * SoftExt(db) + SoftExt(da)));
  return 0;
}
