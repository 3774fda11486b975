// The per-point kernel's step and escape test for one point, in the picture's extended type, as
// the vector kernels' exact fallback: the same lines as escapeCountFull (escape_point.h).
#pragma once

#include "numeric/extended.h"
#include "picture/escape_point.h"

// z(n+1) from z(n) and c.
inline ExactPair exactStep(double zr, double zi, double cr, double ci) {
  return exactStepWith<numeric::Ext>(zr, zi, cr, ci);
}

// The stored |z|² that the escape test compares with 4.
inline double exactMagnitude(double zr, double zi) {
  return exactMagnitudeWith<numeric::Ext>(zr, zi);
}
