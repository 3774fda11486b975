// The pixel grid over the plane: the steps from one column and one row to the next, the window's
// width, height and aspect ratio, and the plane point of a pixel.
//
// All arithmetic is x87 extended precision (64-bit significand, round to nearest) within one step
// and binary64 wherever a value is stored (numeric/extended.h). Window edges of any value are
// accepted: a zero width or height gives a step of 0 (the aspect ratio then becomes infinite or
// NaN), and values beyond the double range become infinities, all as IEC 60559 defines for
// division by zero and as the x87 unit rounds an extended value to double. No value here is ever
// converted to an integer.
#pragma once

#include "numeric/extended.h"

struct PixelSteps {
  double width;   // xMax - xMin
  double dx;      // (xMax - xMin) / 640, divided from the unrounded difference
  double height;  // yMax - yMin
  double dy;      // (yMax - yMin) / 350, divided from the unrounded difference
  double aspect;  // height / width, from the stored values
};

inline PixelSteps pixelSteps(double xMin, double xMax, double yMin, double yMax) {
  using numeric::Ext;
  PixelSteps steps{};
  steps.width = static_cast<double>(Ext(xMax) - Ext(xMin));
  steps.dx = static_cast<double>((Ext(xMax) - Ext(xMin)) / Ext(640));
  steps.height = static_cast<double>(Ext(yMax) - Ext(yMin));
  steps.dy = static_cast<double>((Ext(yMax) - Ext(yMin)) / Ext(350));
  steps.aspect = static_cast<double>(Ext(steps.height) / Ext(steps.width));
  return steps;
}

// The real part of column x: x·dx + xMin.
inline double columnReal(int x, double dx, double xMin) {
  using numeric::Ext;
  return static_cast<double>(Ext(x) * Ext(dx) + Ext(xMin));
}

// The imaginary part of the row k rows above the bottom one: k·dy + yMin.
inline double rowImaginary(int k, double dy, double yMin) {
  using numeric::Ext;
  return static_cast<double>(Ext(k) * Ext(dy) + Ext(yMin));
}
