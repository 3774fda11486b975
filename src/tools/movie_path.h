// The camera path of a zoom movie: from one window of the plane to the next, the smooth and
// efficient pan-and-zoom of van Wijk and Nuij ("Smooth and efficient zooming and panning", 2003).
//
// A view is a centre and a width. Between two views of the same aspect ratio the path is the
// shortest one in the metric in which a pan of one view width at constant width and a zoom by a
// factor e^rho at a constant centre are equally long: the view zooms out while it pans far and
// in again as it arrives, so the picture neither rushes past nor crawls. With rho = sqrt(2), the
// value the paper's user study found most comfortable, the path is
//
//   w(s) = w0 · cosh(r0) / cosh(rho·s + r0)
//   u(s) = (w0 / rho²) · sinh(rho·s) / cosh(rho·s + r0)      (the distance from the first centre)
//
// for s from 0 to S = (r1 − r0) / rho, with b0 = (w1² − w0² + rho⁴·d²) / (2·w0·rho²·d),
// b1 = (w1² − w0² − rho⁴·d²) / (2·w1·rho²·d), ri = −asinh(bi) and d the distance between the
// centres. These are the paper's formulas with cosh(r0)·tanh(t) − sinh(r0) written as
// sinh(t − r0) / cosh(t), which loses nothing when the centres lie close together; when they are
// closer than a billionth of the widths the path is the pure zoom it tends to.
//
// Views of different aspect ratios have no single width to measure the path by; between them the
// centre runs straight and the width and the height change geometrically, the centre kept where
// it sits on the screen relative to a point that stays fixed (so the view moves at a constant
// speed over the screen while it zooms at a constant rate).
//
// Legs are measured in the same metric (a straight leg by its length in it), so that a path
// through several windows runs at one speed over all of them.
#pragma once

#include "tools/tool_common.h"

namespace tools {

// The curvature of the smooth path: sqrt(2), as the paper recommends.
inline constexpr double kPathRho = 1.4142135623730951;

// A view of the plane: its centre, its width and its height.
struct PlaneView {
  double centreX = 0, centreY = 0, width = 0, height = 0;
};

// The view of a window (its edges in extended precision, stored as doubles).
PlaneView viewOf(const PlaneWindow& window);

// The window of a view as the program stores a zoomed window: the half-width and half-height as
// doubles, each edge the centre minus or plus them, rounded to a double.
PlaneWindow windowOf(double centreX, double centreY, double halfWidth, double halfHeight);

enum class LegKind {
  Smooth,    // van Wijk and Nuij's path
  Zoom,      // the centres (almost) coincide: the smooth path's limit, a zoom at the centre
  Straight,  // aspect ratios differ: a straight centre line, geometric width and height
};

class PathLeg {
 public:
  // `smooth` chooses the smooth path (views of one aspect ratio) or the straight one.
  PathLeg(const PlaneView& from, const PlaneView& to, bool smooth, double rho = kPathRho);

  LegKind kind() const { return kind_; }
  // The leg's length in the path's metric (0 for two equal views).
  double length() const { return length_; }

  // The view at a fraction 0..1 of the leg's length; 0 and 1 give the two views' centres and
  // sizes up to rounding.
  struct Point {
    double centreX, centreY, halfWidth, halfHeight;
  };
  Point at(double fraction) const;

 private:
  PlaneView from_, to_;
  LegKind kind_;
  double rho_;
  double distance_ = 0;  // between the centres
  double r0_ = 0;        // Smooth: the paper's r0
  double coshR1_ = 1;    // Smooth: cosh of the paper's r1
  double length_ = 0;
};

}  // namespace tools
