// The extended type of the program's arithmetic: x87 extended precision (64-bit significand,
// 15-bit exponent, rounding to nearest even) inside a step, rounded to double where a value is
// stored. On x86 it is the x87 unit (X87Ext); on every other processor, and in an x86 build
// configured with TROLLDYP_SOFTWARE_EXTENDED, the software implementation (SoftExt), which gives
// the same bits.
//
// Both types take a double or an integer exactly (implicitly, as long double does), give +, −, ×,
// ÷ and comparisons with each other and with doubles, and round to double only when asked:
// static_cast<double>(e) is the x87 store.
#pragma once

#include "numeric/soft_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(TROLLDYP_SOFTWARE_EXTENDED)
#include "numeric/x87_extended.h"
#define TROLLDYP_X87_EXTENDED 1
#endif

namespace numeric {

#ifdef TROLLDYP_X87_EXTENDED
using Ext = X87Ext;
inline constexpr const char* kExtArithmetic = "x87 unit";
#else
using Ext = SoftExt;
inline constexpr const char* kExtArithmetic = "software";
#endif

}  // namespace numeric
