#include "tools/movie_path.h"

#include <algorithm>
#include <cmath>

#include "tools/movie_math.h"

namespace tools {

namespace {

// Centres closer than this share of the larger width are one centre: the smooth path is then the
// zoom it tends to (its formulas would divide by the distance).
constexpr double kSameCentre = 1e-9;

// r^f for a ratio r > 0 of two sizes.
double ratioPower(double ratio, double fraction) {
  return portable::exp(fraction * portable::log(ratio));
}

// (1 − r^f) / (1 − r): how far along the straight line the centre is when the width has changed
// by r^f of the leg's ratio r, the fixed point of the zoom staying where it is on the screen. f
// itself when the width does not change.
double straightShare(double ratio, double fraction) {
  const double l = portable::log(ratio);
  if (l == 0) return fraction;
  return portable::expm1(fraction * l) / portable::expm1(l);
}

// 1 − straightShare(ratio, fraction) = r^f (1 − r^(1−f)) / (1 − r), computed without the
// cancellation of the difference.
double straightRest(double ratio, double fraction) {
  const double l = portable::log(ratio);
  if (l == 0) return 1 - fraction;
  return portable::exp(fraction * l) * portable::expm1((1 - fraction) * l) / portable::expm1(l);
}

// The centre of two edges, also where their sum would overflow.
double midpoint(double a, double b) {
  const double sum = a + b;
  return std::isfinite(sum) ? sum / 2 : a / 2 + b / 2;
}

}  // namespace

PlaneView viewOf(const PlaneWindow& window) {
  PlaneView view;
  view.centreX = midpoint(window.xMin, window.xMax);
  view.centreY = midpoint(window.yMin, window.yMax);
  view.width = window.xMax - window.xMin;
  view.height = window.yMax - window.yMin;
  return view;
}

PlaneWindow windowOf(double centreX, double centreY, double halfWidth, double halfHeight) {
  return PlaneWindow{
      centreX - halfWidth,
      centreX + halfWidth,
      centreY - halfHeight,
      halfHeight + centreY,
  };
}

PathLeg::PathLeg(const PlaneView& from, const PlaneView& to, bool smooth, double rho)
    : from_(from), to_(to), rho_(rho) {
  const double w0 = from.width, w1 = to.width;
  distance_ = portable::hypot(to.centreX - from.centreX, to.centreY - from.centreY);
  const double d = distance_;
  const double p = rho;
  if (!smooth) {
    kind_ = LegKind::Straight;
    // A constant zoom rate l and a constant speed over the screen v, each per unit of the leg.
    const double l = portable::log(w1 / w0);
    const double perWidth = l == 0 ? 1 : -l / portable::expm1(l);  // l / (1 − r), 1 at r = 1
    const double v = d / w0 * std::fabs(perWidth);
    length_ = portable::hypot(p * v, l / p);
    return;
  }
  if (d <= kSameCentre * std::max(w0, w1)) {
    kind_ = LegKind::Zoom;
    length_ = std::fabs(portable::log(w1 / w0)) / p;
    return;
  }
  kind_ = LegKind::Smooth;
  const double p2 = p * p, p4 = p2 * p2;
  const double b0 = (w1 * w1 - w0 * w0 + p4 * d * d) / (2 * w0 * p2 * d);
  const double b1 = (w1 * w1 - w0 * w0 - p4 * d * d) / (2 * w1 * p2 * d);
  const double r0 = -portable::asinh(b0);
  const double r1 = -portable::asinh(b1);
  r0_ = r0;
  coshR1_ = portable::cosh(r1);
  length_ = (r1 - r0) / p;
}

PathLeg::Point PathLeg::at(double fraction) const {
  const double f = std::clamp(fraction, 0.0, 1.0);
  const double w0 = from_.width, w1 = to_.width;
  // The width, and the share of the way between the centres that the centre has gone and has
  // still to go: each computed on its own, so that the centre is as accurate near the end of a
  // deep dive, where the width is tiny, as near its start.
  double width = 0, along = 0, rest = 0;
  double height = 0;
  switch (kind_) {
    case LegKind::Smooth: {
      const double p = rho_, r0 = r0_;
      const double rs = p * f * length_;
      width = w0 * portable::cosh(r0) / portable::cosh(rs + r0);
      along = w0 / (p * p) * portable::sinh(rs) / portable::cosh(rs + r0) / distance_;
      // u(S) − u(s) with u(s) = w0 / ρ² (cosh r0 tanh(ρs + r0) − sinh r0), and
      // tanh a − tanh b = sinh(a − b) / (cosh a cosh b).
      rest = w0 / (p * p) * portable::cosh(r0) * portable::sinh(p * (1 - f) * length_) /
             (coshR1_ * portable::cosh(rs + r0)) / distance_;
      break;
    }
    case LegKind::Zoom:
      width = w0 * ratioPower(w1 / w0, f);
      // The smooth path's limit as the centres meet: the centre moves with the square of the width.
      along = w0 == w1 ? f : (w0 * w0 - width * width) / (w0 * w0 - w1 * w1);
      rest = 1 - along;
      break;
    case LegKind::Straight:
      width = w0 * ratioPower(w1 / w0, f);
      height = from_.height * ratioPower(to_.height / from_.height, f);
      along = straightShare(w1 / w0, f);
      rest = straightRest(w1 / w0, f);
      break;
  }
  if (kind_ != LegKind::Straight) {
    // One aspect ratio up to rounding: the height follows the width, its ratio moved
    // geometrically from the one view's to the other's.
    const double a0 = from_.height / w0, a1 = to_.height / w1;
    height = width * a0 * ratioPower(a1 / a0, f);
  }
  const bool nearerTheEnd = along > 0.5;
  const double cx = nearerTheEnd ? to_.centreX + (from_.centreX - to_.centreX) * rest
                                 : from_.centreX + (to_.centreX - from_.centreX) * along;
  const double cy = nearerTheEnd ? to_.centreY + (from_.centreY - to_.centreY) * rest
                                 : from_.centreY + (to_.centreY - from_.centreY) * along;
  const double halfWidth = width / 2;
  return Point{cx, cy, halfWidth, halfWidth * (height / width)};
}

}  // namespace tools
