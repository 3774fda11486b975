// Elementary functions for the movie's path planner that give the same bits on every processor.
//
// A frame's window must be the same double on x86-64, arm64 or s390x, so that a movie made on one
// machine is the movie made on another. The C library's exp, log, cosh and friends promise only an
// error bound, and their code differs between processors (fused multiply-add variants, other
// long double formats), so the planner uses these instead: plain binary64 arithmetic in a fixed
// order (the build forbids contraction into fused multiply-adds), range reduction and series
// whose error is a few units in the last place. Special values: NaN in gives NaN out; overflow
// gives infinity; log of 0 is −infinity and of a negative number NaN.
#pragma once

namespace tools::portable {

double exp(double x);
double expm1(double x);  // e^x − 1, accurate near 0
double log(double x);
double log1p(double x);  // log(1 + x), accurate near 0
double sinh(double x);
double cosh(double x);
double asinh(double x);
double hypot(double x, double y);

}  // namespace tools::portable
