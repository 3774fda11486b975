// The movie's path and plan against the formulas: van Wijk and Nuij's smooth pan-and-zoom as the
// paper writes it, the straight fallback's fixed point, one speed in the path's metric, and the
// frames of a plan (each window exactly at a frame of its own, the limit growing in the logarithm
// of the width).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/movie_path.h"
#include "tools/movie_plan.h"
#include "tools/movie_windows.h"

namespace tools {
namespace {

using Ld = long double;

constexpr PlaneWindow kDefault{-2.11, 1.12, -1.25, 1.25};

// A window of this centre and width with the default window's aspect ratio.
PlaneWindow defaultShaped(double cx, double cy, double width) {
  const double h = width * 2.5 / 3.23;
  return PlaneWindow{cx - width / 2, cx + width / 2, cy - h / 2, cy + h / 2};
}

// The paper's path, written as it stands there (r_i = ln(−b_i + sqrt(b_i² + 1)),
// u(s) = w0/ρ² · (cosh r0 · tanh(ρs + r0) − sinh r0)), in extended precision.
struct PaperPath {
  Ld w0, d, r0, S;
  PaperPath(const PlaneView& a, const PlaneView& b) {
    const Ld p = kPathRho, w1 = b.width;
    w0 = a.width;
    d = std::hypot(Ld(b.centreX) - a.centreX, Ld(b.centreY) - a.centreY);
    const Ld b0 = (w1 * w1 - w0 * w0 + p * p * p * p * d * d) / (2 * w0 * p * p * d);
    const Ld b1 = (w1 * w1 - w0 * w0 - p * p * p * p * d * d) / (2 * w1 * p * p * d);
    r0 = std::log(-b0 + std::sqrt(b0 * b0 + 1));
    const Ld r1 = std::log(-b1 + std::sqrt(b1 * b1 + 1));
    S = (r1 - r0) / p;
  }
  Ld u(Ld s) const {
    const Ld p = kPathRho;
    return w0 / (p * p) * (std::cosh(r0) * std::tanh(p * s + r0) - std::sinh(r0));
  }
  Ld w(Ld s) const { return w0 * std::cosh(r0) / std::cosh(Ld(kPathRho) * s + r0); }
};

// The length of a stretch of path in its metric, ds² = (ρ² du² + dw² / ρ²) / w², by the midpoint.
double metricStep(const PathLeg::Point& a, const PathLeg::Point& b) {
  const double p = kPathRho;
  const double du = std::hypot(b.centreX - a.centreX, b.centreY - a.centreY);
  const double dw = 2 * (b.halfWidth - a.halfWidth);
  const double w = a.halfWidth + b.halfWidth;
  return std::sqrt(p * p * du * du + dw * dw / (p * p)) / w;
}

struct LegCase {
  const char* name;
  PlaneWindow from, to;
  bool smooth = true;
};

const LegCase kSmoothLegs[] = {
    {"dive into the seahorse valley", kDefault, defaultShaped(-0.7453, 0.1127, 1e-6)},
    {"pan at one width", defaultShaped(-1, 0, 0.5), defaultShaped(0.25, 0.5, 0.5)},
    {"zoom out and across", defaultShaped(-0.75, 0.1, 1e-4), defaultShaped(0.3, -0.4, 0.2)},
    {"a far pan at a deep width", defaultShaped(-1.5, 0, 1e-3), defaultShaped(0.3, 0, 1e-3)},
};

// A dive whose last frames are 10^12 times narrower than the way its centre goes: the centre is
// computed from the end there, not as a share of the way from the start, whose rounding alone
// would move it by a part in 10^4 of the frame's width.
TEST(MoviePath, ADeepDivesCentreStaysOnThePathToTheEnd) {
  const PlaneView a = viewOf(kDefault), b = viewOf(defaultShaped(-0.7453, 0.1127, 1e-12));
  const PathLeg leg(a, b, true);
  const PaperPath paper(a, b);
  const Ld dx = Ld(b.centreX) - a.centreX, dy = Ld(b.centreY) - a.centreY;
  for (int i = 900; i <= 1000; ++i) {
    const double f = i / 1000.0;
    const PathLeg::Point p = leg.at(f);
    const Ld s = f * paper.S;
    const Ld along = paper.u(s) / paper.d;
    const Ld w = paper.w(s);
    EXPECT_NEAR(double((p.centreX - (a.centreX + dx * along)) / w), 0.0, 1e-5) << f;
    EXPECT_NEAR(double((p.centreY - (a.centreY + dy * along)) / w), 0.0, 1e-5) << f;
  }
}

TEST(MoviePath, SmoothLegIsThePapersPath) {
  for (const LegCase& c : kSmoothLegs) {
    SCOPED_TRACE(c.name);
    const PlaneView a = viewOf(c.from), b = viewOf(c.to);
    const PathLeg leg(a, b, true);
    const PaperPath paper(a, b);
    ASSERT_EQ(leg.kind(), LegKind::Smooth);
    EXPECT_NEAR(leg.length(), double(paper.S), 1e-12 * double(paper.S));
    for (int i = 0; i <= 20; ++i) {
      const double f = i / 20.0;
      const PathLeg::Point p = leg.at(f);
      const Ld w = paper.w(f * paper.S);
      const Ld along = paper.u(f * paper.S) / paper.d;
      const Ld cx = a.centreX + (Ld(b.centreX) - a.centreX) * along;
      const Ld cy = a.centreY + (Ld(b.centreY) - a.centreY) * along;
      // The paper's form loses digits where the centres lie close together: compared at the width.
      EXPECT_NEAR(2 * p.halfWidth / double(w), 1.0, 1e-11) << f;
      EXPECT_NEAR((p.centreX - double(cx)) / double(w), 0.0, 1e-8) << f;
      EXPECT_NEAR((p.centreY - double(cy)) / double(w), 0.0, 1e-8) << f;
      EXPECT_NEAR(p.halfHeight / p.halfWidth, b.height / b.width, 1e-9) << f;
    }
  }
}

// Both ends are the two views; equal steps of the leg are equal lengths in the metric (the view
// neither rushes nor crawls), for the smooth leg and the straight one alike.
TEST(MoviePath, LegsEndAtTheirViewsAndKeepOneSpeed) {
  std::vector<LegCase> cases(std::begin(kSmoothLegs), std::end(kSmoothLegs));
  cases.push_back({"other aspect", kDefault, {-0.7453, -0.7452, 0.11265, 0.11275}, false});
  for (const LegCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaneView a = viewOf(c.from), b = viewOf(c.to);
    const PathLeg leg(a, b, c.smooth);
    EXPECT_EQ(leg.kind(), c.smooth ? LegKind::Smooth : LegKind::Straight);
    for (const auto& [f, v] : {std::pair{0.0, a}, std::pair{1.0, b}}) {
      const PathLeg::Point p = leg.at(f);
      EXPECT_NEAR(p.centreX, v.centreX, 1e-12 * v.width + 1e-15);
      EXPECT_NEAR(p.centreY, v.centreY, 1e-12 * v.width + 1e-15);
      EXPECT_NEAR(2 * p.halfWidth / v.width, 1.0, 1e-12);
      EXPECT_NEAR(2 * p.halfHeight / v.height, 1.0, 1e-12);
    }
    constexpr int kSteps = 200;
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
      const double step = metricStep(leg.at(double(i) / kSteps), leg.at(double(i + 1) / kSteps));
      EXPECT_NEAR(step, leg.length() / kSteps, 2e-3 * leg.length() / kSteps) << i;
      total += step;
    }
    EXPECT_NEAR(total, leg.length(), 1e-3 * leg.length());
  }
}

// Aspect ratios differ: the centre runs straight, width and height change geometrically, and the
// zoom's fixed point F = (c1 − r·c0) / (1 − r) stays where it is on the screen.
TEST(MoviePath, StraightLegZoomsAboutAFixedPoint) {
  const PlaneView a = viewOf(kDefault), b = viewOf({-0.7453, -0.7452, 0.11265, 0.11275});
  const PathLeg leg(a, b, false);
  const double r = b.width / a.width;
  const double fx = (b.centreX - r * a.centreX) / (1 - r);
  const double fy = (b.centreY - r * a.centreY) / (1 - r);
  const double screenX = (fx - a.centreX) / a.width, screenY = (fy - a.centreY) / a.width;
  for (int i = 0; i <= 10; ++i) {
    const double f = i / 10.0;
    const PathLeg::Point p = leg.at(f);
    const double w = 2 * p.halfWidth, h = 2 * p.halfHeight;
    EXPECT_NEAR(w / (a.width * std::pow(r, f)), 1.0, 1e-12);
    EXPECT_NEAR(h / (a.height * std::pow(b.height / a.height, f)), 1.0, 1e-12);
    EXPECT_NEAR((fx - p.centreX) / w, screenX, 1e-9);
    EXPECT_NEAR((fy - p.centreY) / w, screenY, 1e-9);
  }
}

// Centres that coincide: a zoom at the centre, its width geometric.
TEST(MoviePath, SameCentreIsAZoom) {
  const PlaneView a = viewOf(defaultShaped(-0.5, 0, 2)), b = viewOf(defaultShaped(-0.5, 0, 2e-5));
  const PathLeg leg(a, b, true);
  ASSERT_EQ(leg.kind(), LegKind::Zoom);
  const double r = b.width / a.width;  // 1e-5, up to the rounding of the edges
  EXPECT_NEAR(leg.length(), -std::log(r) / kPathRho, 1e-12);
  for (int i = 0; i <= 10; ++i) {
    const PathLeg::Point p = leg.at(i / 10.0);
    EXPECT_NEAR(2 * p.halfWidth / (a.width * std::pow(r, i / 10.0)), 1.0, 1e-12);
    EXPECT_EQ(p.centreX, a.centreX);
  }
}

TEST(MoviePlan, EachWindowIsAFrameOfItsOwn) {
  const std::vector<PathWindow> windows = {
      {kDefault, std::nullopt},
      {defaultShaped(-0.75, 0.1, 0.01), 1000},
      {defaultShaped(-0.75, 0.1, 0.009), 1200},  // a short leg
      {{-0.7453, -0.7452, 0.11265, 0.11275}, 2500},
  };
  for (const int frames : {4, 5, 50, 251}) {
    SCOPED_TRACE(frames);
    const MoviePlan plan(windows, frames, std::nullopt, 350);
    EXPECT_EQ(plan.keyFrame(0), 0);
    EXPECT_EQ(plan.keyFrame(3), frames - 1);
    for (int k = 0; k < 4; ++k) {
      if (k > 0) {
        EXPECT_GT(plan.keyFrame(k), plan.keyFrame(k - 1));
      }
      const MovieFrame f = plan.frame(plan.keyFrame(k));
      EXPECT_EQ(f.pathWindow, k);
      EXPECT_EQ(windowLine(f.window, 0), windowLine(windows[k].window, 0));
      EXPECT_EQ(f.maxIter, windows[k].maxIter.value_or(320));
    }
  }
  // With frames enough, the legs share them by their lengths.
  const MoviePlan plan(windows, 1001, std::nullopt, 350);
  double total = 0;
  for (int k = 0; k < 3; ++k) total += plan.leg(k).length();
  for (int k = 1; k < 4; ++k) {
    double before = 0;
    for (int j = 0; j < k; ++j) before += plan.leg(j).length();
    EXPECT_NEAR(plan.keyFrame(k), 1000 * before / total, 1.0);
  }
  EXPECT_EQ(plan.leg(2).kind(), LegKind::Straight);
}

// The limit is linear in the logarithm of the width: between the windows' own limits, or from A
// at the first window's width to B at the last's.
TEST(MoviePlan, LimitFollowsTheLogarithmOfTheWidth) {
  const PathWindow from{kDefault, 100}, to{defaultShaped(-0.7453, 0.1127, 1e-6), 2500};
  const double l0 = std::log(3.23), l1 = std::log(1e-6);
  for (const bool scheduled : {false, true}) {
    SCOPED_TRACE(scheduled);
    const auto schedule = scheduled ? std::optional<LimitSchedule>({50, 5000}) : std::nullopt;
    const int first = scheduled ? 50 : 100, last = scheduled ? 5000 : 2500;
    const MoviePlan plan({from, to}, 101, schedule, 350);
    for (int i = 0; i < 101; ++i) {
      const MovieFrame f = plan.frame(i);
      const double share = (std::log(f.window.xMax - f.window.xMin) - l0) / (l1 - l0);
      EXPECT_NEAR(f.maxIter, first + share * (last - first), 1.0) << i;
    }
    EXPECT_EQ(plan.frame(0).maxIter, first);
    EXPECT_EQ(plan.frame(100).maxIter, last);
  }
  // Equal widths: the limit follows the frames.
  const MoviePlan pan({{defaultShaped(-1, 0, 0.5), 100}, {defaultShaped(0, 0, 0.5), 300}}, 3,
                      std::nullopt, 350);
  EXPECT_EQ(pan.frame(1).maxIter, 200);
}

TEST(MoviePlan, WindowsAMovieRefuses) {
  const struct {
    PlaneWindow window;
    const char* fault;
  } cases[] = {
      {{0, 0, 0, 1}, "width"},
      {{1, 0, 0, 1}, "width"},
      {{0, 1, 1, 1}, "height"},
      {{-1e308, 1e308, 0, 1}, "range"},
      {{0, std::nan(""), 0, 1}, "finite"},
  };
  for (const auto& c : cases)
    EXPECT_NE(movieWindowFault(c.window).find(c.fault), std::string::npos);
  EXPECT_EQ(movieWindowFault(kDefault), "");
}

TEST(MovieWindows, PathLines) {
  const struct {
    const char* line;
    bool good;
    const char* why;
  } cases[] = {
      {"-2.11,1.12,-1.25,1.25", true, ""},
      {" -0.75 , -0.74 , 0.1 , 0.11 , 2500 \r", true, ""},
      {"-2.11,1.12,-1.25", false, "four or five"},
      {"-2.11,1.12,-1.25,1.25,1,2", false, "four or five"},
      {"-2.11,1.12,x,1.25", false, "finite"},
      {"-2.11,1.12,-1.25,1.25,0", false, "limit"},
      {"-2.11,1.12,-1.25,1.25,32768", false, "limit"},
      {"1,1,-1.25,1.25", false, "width"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto window = parsePathLine(c.line, why);
    EXPECT_EQ(window.has_value(), c.good) << c.line;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.line << ": " << why;
  }
  std::string why;
  EXPECT_EQ(parsePathLine("-0.75,-0.74,0.1,0.11,2500", why)->maxIter, 2500);
}

}  // namespace
}  // namespace tools
