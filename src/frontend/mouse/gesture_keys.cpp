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

// The keystroke of one of the program's key codes; 0 when the key catalogue has none.
std::uint16_t keystrokeOf(int code) { return keys::keystrokeOfCode(code).value_or(0); }

// The zoom window's keys as keystrokes, or nothing when one of them has none.
struct ZoomKeystrokes {
  Axis across, upDown;
  std::uint16_t larger, smaller, commit, leave;
};

std::optional<ZoomKeystrokes> zoomKeystrokes(const pc::ZoomRules& rules) {
  const pc::ZoomKeys& k = rules.keys;
  const ZoomKeystrokes z = {
      {rules.columns, keystrokeOf(k.home), keystrokeOf(k.end), keystrokeOf(k.right),
       keystrokeOf(k.left), keystrokeOf(k.largeRight), keystrokeOf(k.largeLeft)},
      {rules.rows, keystrokeOf(k.pgDn), keystrokeOf(k.pgUp), keystrokeOf(k.up), keystrokeOf(k.down),
       keystrokeOf(k.largeUp), keystrokeOf(k.largeDown)},
      keystrokeOf(k.larger),
      keystrokeOf(k.smaller),
      keystrokeOf(k.commit),
      keystrokeOf(k.leave),
  };
  const std::uint16_t all[] = {
      z.across.lowEdge, z.across.highEdge,  z.across.stepUp,  z.across.stepDown,
      z.across.largeUp, z.across.largeDown, z.upDown.lowEdge, z.upDown.highEdge,
      z.upDown.stepUp,  z.upDown.stepDown,  z.upDown.largeUp, z.upDown.largeDown,
      z.larger,         z.smaller,          z.commit,         z.leave};
  for (const std::uint16_t keystroke : all)
    if (keystroke == 0) return std::nullopt;
  if (rules.columns <= 0 || rules.rows <= 0 || rules.largeSteps <= 0) return std::nullopt;
  return z;
}

struct AxisPlan {
  std::vector<std::uint16_t> edge, large, single;
  std::size_t size() const { return edge.size() + large.size() + single.size(); }
};

// From `from` to `to` (0 <= to < limit) without the edge keys, in large moves of `steps`.
AxisPlan moveAlong(const Axis& axis, int steps, int from, int to, bool scrollLock) {
  AxisPlan plan;
  const int distance = std::abs(to - from);
  const bool up = to > from;
  int large = distance / steps;
  int single = distance % steps;
  if (scrollLock) {
    // The arrows are large moves too: the nearest place large moves reach.
    large = (distance + steps / 2) / steps;
    single = 0;
  }
  // Every large move must end strictly inside the picture.
  const auto inside = [&](int n) {
    const int end = up ? from + steps * n : from - steps * n;
    return up ? end < axis.limit : end > 0;
  };
  while (large > 0 && !inside(large)) {
    --large;
    if (!scrollLock) single += steps;
  }
  plan.large.assign(std::size_t(large), up ? axis.largeUp : axis.largeDown);
  plan.single.assign(std::size_t(single), up ? axis.stepUp : axis.stepDown);
  return plan;
}

// The shorter of the way from the centre where it is and the way from the nearer edge.
AxisPlan planAxis(const Axis& axis, int steps, std::optional<int> from, int to, bool scrollLock) {
  const bool lowHalf = to < axis.limit / 2;
  AxisPlan viaEdge = moveAlong(axis, steps, lowHalf ? 0 : axis.limit, to, scrollLock);
  viaEdge.edge.push_back(lowHalf ? axis.lowEdge : axis.highEdge);
  if (!from) return viaEdge;
  AxisPlan direct = moveAlong(axis, steps, *from, to, scrollLock);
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

Pixel clampToPicture(const pc::ZoomRules& rules, Pixel p) {
  return {std::clamp(p.x, 0, std::max(rules.columns - 1, 0)),
          std::clamp(p.y, 0, std::max(rules.rows - 1, 0))};
}

std::optional<Pixel> centrePixel(const pc::ZoomView& view) {
  const auto across = stepsFrom(view.centreX, view.xMin, view.dx);
  const auto up = stepsFrom(view.centreY, view.yMin, view.dy);
  if (!across || !up) return std::nullopt;
  return Pixel{*across, view.rules.rows - 1 - *up};
}

std::optional<int> halfWidthSteps(const pc::ZoomView& view) {
  return stepsFrom(view.halfWidth, 0, view.dx);
}

double pixelReal(const pc::ZoomView& view, int x) {
  return static_cast<double>(Ld(x) * Ld(view.dx) + Ld(view.xMin));
}

double pixelImaginary(const pc::ZoomView& view, int y) {
  return static_cast<double>(Ld(view.rules.rows - 1 - y) * Ld(view.dy) + Ld(view.yMin));
}

std::vector<std::uint16_t> zoomKeys(const pc::ZoomView& view, const ZoomTarget& target,
                                    bool scrollLock) {
  const pc::ZoomRules& rules = view.rules;
  const auto z = zoomKeystrokes(rules);
  if (!z) return {};
  if (target.leave) return {z->leave};
  std::vector<std::uint16_t> keys;
  if (target.centre && usableStep(view.dx) && usableStep(view.dy)) {
    const Pixel to = clampToPicture(rules, *target.centre);
    const auto across = stepsFrom(view.centreX, view.xMin, view.dx);
    const auto up = stepsFrom(view.centreY, view.yMin, view.dy);
    const AxisPlan x = planAxis(z->across, rules.largeSteps, across, to.x, scrollLock);
    const AxisPlan y = planAxis(z->upDown, rules.largeSteps, up, rules.rows - 1 - to.y, scrollLock);
    append(keys, x.edge);
    append(keys, y.edge);
    append(keys, x.large);
    append(keys, y.large);
    append(keys, x.single);
    append(keys, y.single);
  }
  if (target.halfWidthSteps) {
    if (const auto now = halfWidthSteps(view)) {
      const int wanted =
          std::clamp(*target.halfWidthSteps, rules.leastHalfWidth, rules.mostHalfWidth);
      const int from = std::clamp(*now, rules.leastHalfWidth, rules.mostHalfWidth);
      keys.insert(keys.end(), std::size_t(std::abs(wanted - from)),
                  wanted > from ? z->larger : z->smaller);
    }
  }
  if (target.commit) keys.push_back(z->commit);
  return keys;
}

std::vector<std::uint16_t> choiceKeys(const pc::ChoiceView& view, const ChoiceTarget& target) {
  if (view.count <= 0 || view.columns <= 0) return {};
  const pc::ChoiceKeys& k = view.keys;
  const std::uint16_t left = keystrokeOf(k.left), right = keystrokeOf(k.right),
                      up = keystrokeOf(k.up), down = keystrokeOf(k.down),
                      choose = keystrokeOf(k.choose);
  if (!left || !right || !up || !down || !choose) return {};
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
                  toColumn > fromColumn ? right : left);
    };
    const auto vertical = [&] {
      keys.insert(keys.end(), std::size_t(std::abs(toRow - fromRow)), toRow > fromRow ? down : up);
    };
    // Left and Right run through the items in order, from a row's end into the next row; Up and
    // Down keep the column. The rows between hold items in every column: going down, across in
    // the (full) row of the start; going up, across in the (full) row of the goal.
    const int inOrder = std::abs(to - from);
    if (view.acrossKeys && inOrder <= std::abs(toRow - fromRow) + std::abs(toColumn - fromColumn)) {
      keys.insert(keys.end(), std::size_t(inOrder), to > from ? right : left);
    } else if (toRow > fromRow) {
      across();
      vertical();
    } else {
      vertical();
      across();
    }
  }
  if (target.commit) keys.push_back(choose);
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
