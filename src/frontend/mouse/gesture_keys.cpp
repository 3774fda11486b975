#include "frontend/mouse/gesture_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frontend/common/key_catalogue.h"
#include "numeric/extended.h"

namespace mouse {
namespace {

using Ld = numeric::Ext;

// A centre further off the screen than this is taken as unknown: the edge keys then start the way.
constexpr double kFarOff = 100000;

// One axis of the centre's moves, in pixel steps from the picture's low edge (xMin, yMin): the
// position runs from 0 (the low edge) to `limit` (the high edge, xMax or yMax). The zoom window
// tests a single step against the edge before it moves and a large one after it.
struct Axis {
  int limit;
  std::uint16_t lowEdge, highEdge;   // put the centre exactly on an edge
  std::uint16_t stepUp, stepDown;    // one step towards the high or the low edge
  std::uint16_t largeUp, largeDown;  // fifteen steps
};

constexpr Axis kAcross{kPictureColumns, kKeyHome,       kKeyEnd,      kKeyRight,
                       kKeyLeft,        kKeyLargeRight, kKeyLargeLeft};
constexpr Axis kUpDown{kPictureRows, kKeyPgDn,    kKeyPgUp,     kKeyUp,
                       kKeyDown,     kKeyLargeUp, kKeyLargeDown};

struct AxisPlan {
  std::vector<std::uint16_t> edge, large, single;
  std::size_t size() const { return edge.size() + large.size() + single.size(); }
};

// From `from` to `to` (0 <= to < limit) without the edge keys.
AxisPlan moveAlong(const Axis& axis, int from, int to, bool scrollLock) {
  AxisPlan plan;
  const int distance = std::abs(to - from);
  const bool up = to > from;
  int large = distance / kLargeSteps;
  int single = distance % kLargeSteps;
  if (scrollLock) {
    // The arrows are large moves too: the nearest place fifteen-step moves reach.
    large = (distance + kLargeSteps / 2) / kLargeSteps;
    single = 0;
  }
  // Every large move must end strictly inside the picture.
  const auto inside = [&](int n) {
    const int end = up ? from + kLargeSteps * n : from - kLargeSteps * n;
    return up ? end < axis.limit : end > 0;
  };
  while (large > 0 && !inside(large)) {
    --large;
    if (!scrollLock) single += kLargeSteps;
  }
  plan.large.assign(std::size_t(large), up ? axis.largeUp : axis.largeDown);
  plan.single.assign(std::size_t(single), up ? axis.stepUp : axis.stepDown);
  return plan;
}

// The shorter of the way from the centre where it is and the way from the nearer edge.
AxisPlan planAxis(const Axis& axis, std::optional<int> from, int to, bool scrollLock) {
  const bool lowHalf = to < axis.limit / 2;
  AxisPlan viaEdge = moveAlong(axis, lowHalf ? 0 : axis.limit, to, scrollLock);
  viaEdge.edge.push_back(lowHalf ? axis.lowEdge : axis.highEdge);
  if (!from) return viaEdge;
  AxisPlan direct = moveAlong(axis, *from, to, scrollLock);
  return viaEdge.size() < direct.size() ? viaEdge : direct;
}

bool usableStep(double step) { return std::isfinite(step) && step > 0; }

void append(std::vector<std::uint16_t>& to, const std::vector<std::uint16_t>& keys) {
  to.insert(to.end(), keys.begin(), keys.end());
}

std::optional<int> stepsFrom(double value, double origin, double step) {
  if (!usableStep(step)) return std::nullopt;
  const Ld steps = (Ld(value) - origin) / step;
  if (!steps.isFinite() || steps.abs() > kFarOff) return std::nullopt;
  return static_cast<int>(steps.rounded());
}

}  // namespace

Pixel clampToPicture(Pixel p) {
  return {std::clamp(p.x, 0, kPictureColumns - 1), std::clamp(p.y, 0, kPictureRows - 1)};
}

std::optional<Pixel> centrePixel(const pc::ZoomView& view) {
  const auto across = stepsFrom(view.centreX, view.xMin, view.dx);
  const auto up = stepsFrom(view.centreY, view.yMin, view.dy);
  if (!across || !up) return std::nullopt;
  return Pixel{*across, kPictureRows - 1 - *up};
}

std::optional<int> halfWidthSteps(const pc::ZoomView& view) {
  return stepsFrom(view.halfWidth, 0, view.dx);
}

double pixelReal(const pc::ZoomView& view, int x) {
  return static_cast<double>(Ld(x) * Ld(view.dx) + Ld(view.xMin));
}

double pixelImaginary(const pc::ZoomView& view, int y) {
  return static_cast<double>(Ld(kPictureRows - 1 - y) * Ld(view.dy) + Ld(view.yMin));
}

std::vector<std::uint16_t> zoomKeys(const pc::ZoomView& view, const ZoomTarget& target,
                                    bool scrollLock) {
  if (target.leave) return {kKeyEsc};
  std::vector<std::uint16_t> keys;
  if (target.centre && usableStep(view.dx) && usableStep(view.dy)) {
    const Pixel to = clampToPicture(*target.centre);
    const auto across = stepsFrom(view.centreX, view.xMin, view.dx);
    const auto up = stepsFrom(view.centreY, view.yMin, view.dy);
    const AxisPlan x = planAxis(kAcross, across, to.x, scrollLock);
    const AxisPlan y = planAxis(kUpDown, up, kPictureRows - 1 - to.y, scrollLock);
    append(keys, x.edge);
    append(keys, y.edge);
    append(keys, x.large);
    append(keys, y.large);
    append(keys, x.single);
    append(keys, y.single);
  }
  if (target.halfWidthSteps) {
    if (const auto now = halfWidthSteps(view)) {
      const int wanted = std::clamp(*target.halfWidthSteps, kLeastHalfWidth, kMostHalfWidth);
      const int from = std::clamp(*now, kLeastHalfWidth, kMostHalfWidth);
      keys.insert(keys.end(), std::size_t(std::abs(wanted - from)),
                  wanted > from ? kKeyPlus : kKeyMinus);
    }
  }
  if (target.commit) keys.push_back(kKeyEnter);
  return keys;
}

std::vector<std::uint16_t> choiceKeys(const pc::ChoiceView& view, const ChoiceTarget& target) {
  if (view.count <= 0 || view.columns <= 0) return {};
  std::vector<std::uint16_t> keys;
  if (target.index) {
    const int to = std::clamp(*target.index, 0, view.count - 1);
    const std::uint8_t letter =
        to < static_cast<int>(view.letters.size()) ? view.letters[std::size_t(to)] : 0;
    if (letter != 0 && !target.moveOnly) {
      if (const auto keystroke = keys::characterKeystroke(letter)) return {*keystroke};
      return {};
    }
    const int from = std::clamp(view.selected, 0, view.count - 1);
    const int fromRow = from / view.columns, fromColumn = from % view.columns;
    const int toRow = to / view.columns, toColumn = to % view.columns;
    const auto across = [&] {
      keys.insert(keys.end(), std::size_t(std::abs(toColumn - fromColumn)),
                  toColumn > fromColumn ? kKeyRight : kKeyLeft);
    };
    const auto vertical = [&] {
      keys.insert(keys.end(), std::size_t(std::abs(toRow - fromRow)),
                  toRow > fromRow ? kKeyDown : kKeyUp);
    };
    // Left and Right run through the items in order, from a row's end into the next row; Up and
    // Down keep the column. The rows between hold items in every column: going down, across in
    // the (full) row of the start; going up, across in the (full) row of the goal.
    const int inOrder = std::abs(to - from);
    if (view.acrossKeys && inOrder <= std::abs(toRow - fromRow) + std::abs(toColumn - fromColumn)) {
      keys.insert(keys.end(), std::size_t(inOrder), to > from ? kKeyRight : kKeyLeft);
    } else if (toRow > fromRow) {
      across();
      vertical();
    } else {
      vertical();
      across();
    }
  }
  if (target.commit) keys.push_back(kKeyEnter);
  return keys;
}

std::optional<int> itemAt(const pc::ChoiceView& view, int column, int row) {
  if (view.cellWidth <= 0 || column < view.left || row < view.top) return std::nullopt;
  const int r = row - view.top;
  const int c = (column - view.left) / view.cellWidth;
  if (r >= view.rows || c >= view.columns) return std::nullopt;
  const int index = view.first + r * view.columns + c;
  if (index < 0 || index >= view.count) return std::nullopt;
  return index;
}

}  // namespace mouse
