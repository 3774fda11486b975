// An independent computation of the picture's colours for checking the renderer: the same
// arithmetic (each line in x87 extended precision, every stored value rounded to binary64),
// written with explicit extended temporaries and stores through volatile doubles, and a different
// colour formula.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/extended.h"

namespace reference {

using numeric::Ext;

// Stores an extended value as a double, so the rounding cannot be kept in a register.
inline double store(Ext value) {
  volatile double stored = static_cast<double>(value);
  return stored;
}

inline int count(double cr, double ci, int maxIter) {
  double zr = cr;
  double zi = ci;
  double magnitude = 0.0;
  int steps = 0;
  while (!(magnitude >= 4.0) && steps < maxIter) {
    const Ext oldR = zr;
    const Ext oldI = zi;
    const double twiceR = store(oldR + oldR);
    const Ext squareR = oldR * oldR;
    const Ext squareI = oldI * oldI;
    const Ext difference = squareR - squareI;
    zr = store(difference + Ext(cr));
    const Ext product = Ext(twiceR) * oldI;
    zi = store(product + Ext(ci));
    const Ext newR = zr;
    const Ext newI = zi;
    const Ext sumR = newR * newR;
    const Ext sumI = newI * newI;
    magnitude = store(sumR + sumI);
    ++steps;
  }
  return steps;
}

inline int colour(double cr, double ci, int maxIter) {
  const int n = count(cr, ci, maxIter);
  if (n >= maxIter) return 0;
  return (n - 1) % 15 + 1;
}

struct Window {
  double xMin, xMax, yMin, yMax;
  int maxIter;
};

// The colours of screen row r (0 at the top) of a window.
inline std::array<std::uint8_t, 640> row(const Window& w, int r) {
  const double dx = store((Ext(w.xMax) - Ext(w.xMin)) / Ext(640));
  const double dy = store((Ext(w.yMax) - Ext(w.yMin)) / Ext(350));
  const Ext k = Ext(349 - r);
  const double ci = store(k * Ext(dy) + Ext(w.yMin));
  std::array<std::uint8_t, 640> colours{};
  for (int x = 0; x < 640; ++x) {
    const double cr = store(Ext(x) * Ext(dx) + Ext(w.xMin));
    colours[x] = static_cast<std::uint8_t>(colour(cr, ci, w.maxIter));
  }
  return colours;
}

}  // namespace reference
