#include "picture/escape_iteration.h"

#include "picture/escape_cycles.h"
#include "picture/kernel_choice.h"
#include "picture/pixel_steps.h"

// zr and zi start at c and m at 0, so the first test passes whenever maxIter > 0. A window
// beyond the double range gives infinities and NaN in zr, zi and m: an infinite m escapes, a NaN m
// never compares as >= 4 and the point runs to maxIter. Both are defined IEC 60559 results.
std::int16_t escapeCountFull(double cr, double ci, std::int16_t maxIter) {
  using Ext = long double;
  std::int16_t n = 0;
  double zr = cr;
  double zi = ci;
  double m = 0;
  for (;;) {
    if (m >= 4) break;
    if (n >= maxIter) break;
    const double t = static_cast<double>(Ext(zr) * Ext(2));
    zr = static_cast<double>((Ext(zr) * Ext(zr) - Ext(zi) * Ext(zi)) + Ext(cr));
    zi = static_cast<double>(Ext(t) * Ext(zi) + Ext(ci));
    m = static_cast<double>(Ext(zr) * Ext(zr) + Ext(zi) * Ext(zi));
    n = static_cast<std::int16_t>(n + 1);
  }
  return n;
}

// The same loop with a checkpoint pair. The comparison comes after the test of m, so with n
// steps taken every |z(1)|² .. |z(n)|² is known to be below 4; the checkpoint starts at z(0) = c
// (whose |c|² is then |z(n)|² when they match) and moves to z(n) at every power of two.
std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter, bool cycles) {
  if (!cycles) return escapeCountFull(cr, ci, maxIter);
  using Ext = long double;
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
    const double t = static_cast<double>(Ext(zr) * Ext(2));
    zr = static_cast<double>((Ext(zr) * Ext(zr) - Ext(zi) * Ext(zi)) + Ext(cr));
    zi = static_cast<double>(Ext(t) * Ext(zi) + Ext(ci));
    m = static_cast<double>(Ext(zr) * Ext(zr) + Ext(zi) * Ext(zi));
    n = static_cast<std::int16_t>(n + 1);
  }
  return n;
}

std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter) {
  return escapeCount(cr, ci, maxIter, kernelSettings().cycles);
}

int escapeColourOfCount(std::int16_t n, std::int16_t maxIter) {
  if (n >= maxIter) return 0;
  const int colour = n % 15;
  return colour == 0 ? 15 : colour;
}

int escapeColour(double cr, double ci, std::int16_t maxIter) {
  return escapeColourOfCount(escapeCount(cr, ci, maxIter), maxIter);
}
