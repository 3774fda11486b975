// The per-point kernel's step and escape test for one point, as the vector kernels' exact
// fallback: the same lines as escapeCountFull (escape_iteration.cpp), in x87 extended precision
// with each stored value rounded to double.
#pragma once

struct ExactPair {
  double zr;
  double zi;
};

// z(n+1) from z(n) and c.
inline ExactPair exactStep(double zr, double zi, double cr, double ci) {
  using Ext = long double;
  const double t = static_cast<double>(Ext(zr) * Ext(2));
  return ExactPair{static_cast<double>((Ext(zr) * Ext(zr) - Ext(zi) * Ext(zi)) + Ext(cr)),
                   static_cast<double>(Ext(t) * Ext(zi) + Ext(ci))};
}

// The stored |z|² that the escape test compares with 4.
inline double exactMagnitude(double zr, double zi) {
  using Ext = long double;
  return static_cast<double>(Ext(zr) * Ext(zr) + Ext(zi) * Ext(zi));
}
