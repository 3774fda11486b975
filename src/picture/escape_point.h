// The per-point kernel's lines over an extended type E: numeric::Ext for the picture, and on x86
// also numeric::SoftExt, so that the software arithmetic can be checked against the x87 unit on
// whole pictures. Each line of a step is carried in E and rounded to double when it is stored.
#pragma once

#include <cstdint>

#include "picture/escape_cycles.h"

struct ExactPair {
  double zr;
  double zi;
};

// z(n+1) from z(n) and c:
//   t = zr·2                     stored as a double
//   zr' = (zr·zr − zi·zi) + cr   stored as a double
//   zi' = t·zi + ci              stored as a double, with the zi from before the step
template <class E>
inline ExactPair exactStepWith(double zr, double zi, double cr, double ci) {
  const double t = static_cast<double>(E(zr) * E(2));
  return ExactPair{static_cast<double>((E(zr) * E(zr) - E(zi) * E(zi)) + E(cr)),
                   static_cast<double>(E(t) * E(zi) + E(ci))};
}

// The stored |z|² that the escape test compares with 4.
template <class E>
inline double exactMagnitudeWith(double zr, double zi) {
  return static_cast<double>(E(zr) * E(zr) + E(zi) * E(zi));
}

// Steps taken from z = c until |z|² >= 4, at most maxIter, every step taken. A window beyond the
// double range gives infinities and NaN in zr, zi and m: an infinite m escapes, a NaN m never
// compares as >= 4 and the point runs to maxIter.
template <class E>
std::int16_t escapeCountFullWith(double cr, double ci, std::int16_t maxIter) {
  std::int16_t n = 0;
  double zr = cr;
  double zi = ci;
  double m = 0;
  for (;;) {
    if (m >= 4) break;
    if (n >= maxIter) break;
    const ExactPair z = exactStepWith<E>(zr, zi, cr, ci);
    zr = z.zr;
    zi = z.zi;
    m = exactMagnitudeWith<E>(zr, zi);
    n = static_cast<std::int16_t>(n + 1);
  }
  return n;
}

// The same loop with a checkpoint pair. The comparison comes after the test of m, so with n
// steps taken every |z(1)|² .. |z(n)|² is known to be below 4; the checkpoint starts at z(0) = c
// (whose |c|² is then |z(n)|² when they match) and moves to z(n) at every power of two.
template <class E>
std::int16_t escapeCountCyclesWith(double cr, double ci, std::int16_t maxIter) {
  std::int16_t n = 0;
  double zr = cr;
  double zi = ci;
  double m = 0;
  PairBits checkpoint = pairBits(cr, ci);
  for (;;) {
    if (m >= 4) break;
    if (n >= maxIter) break;
    if (n > 0) {
      if (samePair(checkpoint, zr, zi)) return maxIter;
      if (checkpointStep(static_cast<std::uint32_t>(n))) checkpoint = pairBits(zr, zi);
    }
    const ExactPair z = exactStepWith<E>(zr, zi, cr, ci);
    zr = z.zr;
    zi = z.zi;
    m = exactMagnitudeWith<E>(zr, zi);
    n = static_cast<std::int16_t>(n + 1);
  }
  return n;
}

template <class E>
std::int16_t escapeCountWith(double cr, double ci, std::int16_t maxIter, bool cycles) {
  return cycles ? escapeCountCyclesWith<E>(cr, ci, maxIter)
                : escapeCountFullWith<E>(cr, ci, maxIter);
}
