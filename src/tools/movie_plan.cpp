#include "tools/movie_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/diagnostics.h"
#include "tools/movie_math.h"

namespace tools {

namespace {

// Two logarithms of widths closer than this are one width.
constexpr double kSameLogWidth = 1e-12;

// Whether two views have one aspect ratio: the heights that the two ratios give a frame of this
// many rows differ by less than half a row.
bool sameAspect(const PlaneView& a, const PlaneView& b, int frameHeight) {
  const double ratioA = static_cast<double>(a.height) / a.width;
  const double ratioB = static_cast<double>(b.height) / b.width;
  return std::fabs(ratioB / ratioA - 1) * frameHeight < 0.5;
}

// The share 0..1 of the way from width w0 to width w1 that width w stands at, in the logarithm;
// `fallback` where the two are one width.
double logShare(double w, double w0, double w1, double fallback) {
  const double l0 = portable::log(w0), l1 = portable::log(w1);
  if (std::fabs(l1 - l0) < kSameLogWidth) return fallback;
  return std::clamp((portable::log(w) - l0) / (l1 - l0), 0.0, 1.0);
}

int limitBetween(int a, int b, double share) {
  const long value = std::lround(a + share * (b - a));
  return static_cast<int>(std::clamp<long>(value, 1, 32767));
}

}  // namespace

std::string movieWindowFault(const PlaneWindow& w) {
  for (const double edge : {w.xMin, w.xMax, w.yMin, w.yMax})
    if (!std::isfinite(edge)) return "an edge that is not a finite number";
  if (!(w.xMin < w.xMax)) return "X1 not below X2 (a window needs a width)";
  if (!(w.yMin < w.yMax)) return "Y1 not below Y2 (a window needs a height)";
  const PlaneView view = viewOf(w);
  if (!std::isfinite(view.width) || !std::isfinite(view.height) || view.width <= 0 ||
      view.height <= 0)
    return "a width or height beyond the range of a double";
  return {};
}

MoviePlan::MoviePlan(std::vector<PathWindow> windows, int frames,
                     std::optional<LimitSchedule> schedule, int frameHeight)
    : windows_(std::move(windows)), frames_(frames), schedule_(schedule) {
  const int n = static_cast<int>(windows_.size());
  TROLLDYP_ASSERT(n >= 2 && frames_ >= n, "a movie has two windows and a frame for each");
  for (const PathWindow& w : windows_) views_.push_back(viewOf(w.window));
  double total = 0;
  for (int k = 0; k + 1 < n; ++k) {
    const PlaneView& a = views_[static_cast<std::size_t>(k)];
    const PlaneView& b = views_[static_cast<std::size_t>(k + 1)];
    legs_.emplace_back(a, b, sameAspect(a, b, frameHeight));
    total += legs_.back().length();
  }
  const bool byLength = std::isfinite(total) && total > 0;
  // The frame of each window: the share of the length before it, rounded; one frame step at
  // least for every leg, so that each window has a frame of its own.
  const int steps = frames_ - 1;
  double before = 0;
  keyFrames_.assign(static_cast<std::size_t>(n), 0);
  for (int k = 1; k < n; ++k) {
    before += byLength ? legs_[static_cast<std::size_t>(k - 1)].length() : 1.0;
    const double share = before / (byLength ? total : n - 1);
    const int wanted = static_cast<int>(std::lround(share * steps));
    keyFrames_[static_cast<std::size_t>(k)] =
        std::max(wanted, keyFrames_[static_cast<std::size_t>(k - 1)] + 1);
  }
  for (int k = 0; k < n; ++k)
    keyFrames_[static_cast<std::size_t>(k)] =
        std::min(keyFrames_[static_cast<std::size_t>(k)], steps - (n - 1 - k));
}

int MoviePlan::limitAt(int leg, double fraction, double width, int index) const {
  if (schedule_) {
    const double share = logShare(width, views_.front().width, views_.back().width,
                                  frames_ > 1 ? double(index) / (frames_ - 1) : 0.0);
    return limitBetween(schedule_->first, schedule_->last, share);
  }
  const PathWindow& a = windows_[static_cast<std::size_t>(leg)];
  const PathWindow& b = windows_[static_cast<std::size_t>(leg + 1)];
  const double share = logShare(width, views_[static_cast<std::size_t>(leg)].width,
                                views_[static_cast<std::size_t>(leg + 1)].width, fraction);
  return limitBetween(a.maxIter.value_or(kDefaultMaxIter), b.maxIter.value_or(kDefaultMaxIter),
                      share);
}

MovieFrame MoviePlan::frame(int index) const {
  TROLLDYP_ASSERT(index >= 0 && index < frames_, "a frame of the movie");
  const auto next = std::upper_bound(keyFrames_.begin(), keyFrames_.end(), index);
  const int leg =
      std::min(static_cast<int>(next - keyFrames_.begin()) - 1, static_cast<int>(legs_.size()) - 1);
  const int first = keyFrames_[static_cast<std::size_t>(leg)];
  const int last = keyFrames_[static_cast<std::size_t>(leg + 1)];
  MovieFrame frame;
  if (index == first || index == last) {
    const int k = index == first ? leg : leg + 1;
    frame.window = windows_[static_cast<std::size_t>(k)].window;
    frame.pathWindow = k;
    frame.maxIter =
        static_cast<std::int16_t>(limitAt(std::min(k, leg), index == first ? 0.0 : 1.0,
                                          views_[static_cast<std::size_t>(k)].width, index));
    return frame;
  }
  const double fraction = double(index - first) / double(last - first);
  const PathLeg::Point p = legs_[static_cast<std::size_t>(leg)].at(fraction);
  frame.window = windowOf(p.centreX, p.centreY, p.halfWidth, p.halfHeight);
  frame.maxIter = static_cast<std::int16_t>(limitAt(leg, fraction, 2.0 * p.halfWidth, index));
  return frame;
}

}  // namespace tools
