#include "picture/escape_iteration.h"

#include "picture/pixel_steps.h"

// zr and zi start at c and m at 0, so the first test passes whenever maxIter > 0. A window
// beyond the double range gives infinities and NaN in zr, zi and m: an infinite m escapes, a NaN m
// never compares as >= 4 and the point runs to maxIter. Both are defined IEC 60559 results.
std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter) {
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

int escapeColourOfCount(std::int16_t n, std::int16_t maxIter) {
  if (n >= maxIter) return 0;
  const int colour = n % 15;
  return colour == 0 ? 15 : colour;
}

int escapeColour(double cr, double ci, std::int16_t maxIter) {
  return escapeColourOfCount(escapeCount(cr, ci, maxIter), maxIter);
}
