#include "tools/movie_path.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

using Ld = long double;

// Centres closer than this share of the larger width are one centre: the smooth path is then the
// zoom it tends to (its formulas would divide by the distance).
constexpr double kSameCentre = 1e-9;

// r^f for a ratio r > 0 of two sizes.
Ld ratioPower(Ld ratio, Ld fraction) { return std::exp(fraction * std::log(ratio)); }

// (1 − r^f) / (1 − r): how far along the straight line the centre is when the width has changed
// by r^f of the leg's ratio r, the fixed point of the zoom staying where it is on the screen. f
// itself when the width does not change.
Ld straightShare(Ld ratio, Ld fraction) {
  const Ld l = std::log(ratio);
  if (l == 0) return fraction;
  return std::expm1(fraction * l) / std::expm1(l);
}

}  // namespace

PlaneView viewOf(const PlaneWindow& window) {
  PlaneView view;
  view.centreX = static_cast<double>((Ld(window.xMax) + Ld(window.xMin)) / 2);
  view.centreY = static_cast<double>((Ld(window.yMax) + Ld(window.yMin)) / 2);
  view.width = static_cast<double>(Ld(window.xMax) - Ld(window.xMin));
  view.height = static_cast<double>(Ld(window.yMax) - Ld(window.yMin));
  return view;
}

PlaneWindow windowOf(double centreX, double centreY, double halfWidth, double halfHeight) {
  return PlaneWindow{
      static_cast<double>(Ld(centreX) - halfWidth),
      static_cast<double>(Ld(centreX) + halfWidth),
      static_cast<double>(Ld(centreY) - halfHeight),
      static_cast<double>(Ld(halfHeight) + centreY),
  };
}

PathLeg::PathLeg(const PlaneView& from, const PlaneView& to, bool smooth, double rho)
    : from_(from), to_(to), rho_(rho) {
  const Ld w0 = from.width, w1 = to.width;
  distance_ = static_cast<double>(
      std::hypot(Ld(to.centreX) - Ld(from.centreX), Ld(to.centreY) - Ld(from.centreY)));
  const Ld d = distance_;
  const Ld p = rho;
  if (!smooth) {
    kind_ = LegKind::Straight;
    // A constant zoom rate l and a constant speed over the screen v, each per unit of the leg.
    const Ld l = std::log(w1 / w0);
    const Ld perWidth = l == 0 ? Ld(1) : -l / std::expm1(l);  // l / (1 − r), 1 at r = 1
    const Ld v = d / w0 * std::fabs(perWidth);
    length_ = static_cast<double>(std::hypot(p * v, l / p));
    return;
  }
  if (d <= kSameCentre * std::max(w0, w1)) {
    kind_ = LegKind::Zoom;
    length_ = static_cast<double>(std::fabs(std::log(w1 / w0)) / p);
    return;
  }
  kind_ = LegKind::Smooth;
  const Ld p2 = p * p, p4 = p2 * p2;
  const Ld b0 = (w1 * w1 - w0 * w0 + p4 * d * d) / (2 * w0 * p2 * d);
  const Ld b1 = (w1 * w1 - w0 * w0 - p4 * d * d) / (2 * w1 * p2 * d);
  const Ld r0 = -std::asinh(b0);
  const Ld r1 = -std::asinh(b1);
  r0_ = static_cast<double>(r0);
  length_ = static_cast<double>((r1 - r0) / p);
}

PathLeg::Point PathLeg::at(double fraction) const {
  const Ld f = std::clamp(fraction, 0.0, 1.0);
  const Ld w0 = from_.width, w1 = to_.width;
  Ld width = 0, along = 0;  // the width, and the share of the way between the centres
  Ld height = 0;
  switch (kind_) {
    case LegKind::Smooth: {
      const Ld p = rho_, r0 = r0_;
      const Ld rs = p * f * Ld(length_);
      width = w0 * std::cosh(r0) / std::cosh(rs + r0);
      along = w0 / (p * p) * std::sinh(rs) / std::cosh(rs + r0) / Ld(distance_);
      break;
    }
    case LegKind::Zoom:
      width = w0 * ratioPower(w1 / w0, f);
      // The smooth path's limit as the centres meet: the centre moves with the square of the width.
      along = w0 == w1 ? f : (w0 * w0 - width * width) / (w0 * w0 - w1 * w1);
      break;
    case LegKind::Straight:
      width = w0 * ratioPower(w1 / w0, f);
      height = Ld(from_.height) * ratioPower(Ld(to_.height) / Ld(from_.height), f);
      along = straightShare(w1 / w0, f);
      break;
  }
  if (kind_ != LegKind::Straight) {
    // One aspect ratio up to rounding: the height follows the width, its ratio moved
    // geometrically from the one view's to the other's.
    const Ld a0 = Ld(from_.height) / w0, a1 = Ld(to_.height) / w1;
    height = width * a0 * ratioPower(a1 / a0, f);
  }
  const Ld cx = Ld(from_.centreX) + (Ld(to_.centreX) - Ld(from_.centreX)) * along;
  const Ld cy = Ld(from_.centreY) + (Ld(to_.centreY) - Ld(from_.centreY)) * along;
  const double halfWidth = static_cast<double>(width / 2);
  return Point{static_cast<double>(cx), static_cast<double>(cy), halfWidth,
               static_cast<double>(Ld(halfWidth) * (height / width))};
}

}  // namespace tools
