// The terminal's mouse: SGR reports decoded beside the keys, cells mapped to the picture's pixels,
// and presses, drags, double clicks and the wheel made into gestures, against a zoom window and a
// list that the tests stand in for through the program's view.
#include "frontend/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "frontend/mouse/gesture_keys.h"
#include "numeric/extended.h"
#include "platform/machine.h"
#include "platform/program_view.h"
#include "shell/program_view.h"
#include "support/pointer_keys.h"

namespace frontend::terminal {
namespace {

using namespace pointertest;
using Clock = TerminalMouse::Clock;
using Keys = std::vector<std::uint16_t>;
using Ld = numeric::Ext;

TEST(TerminalMouse, SgrReportsAreDecodedBesideTheKeys) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("a\x1b[<0;40;10M\x1b[<32;41;10M\x1b[<0;41;10m\x1b[<65;3;4M\x1b[<2;1;1", {}, out);
  decoder.feed("M", {}, out);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], (InputEvent{InputEvent::Kind::Keystroke, 0x1E61}));
  const MouseReport expected[] = {
      {0, 40, 10, true}, {32, 41, 10, true}, {0, 41, 10, false}, {65, 3, 4, true}, {2, 1, 1, true}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(out[i + 1].kind, InputEvent::Kind::Mouse) << i;
    EXPECT_EQ(out[i + 1].mouse, expected[i]) << i;
  }
}

TEST(TerminalMouse, ACellStandsForThePixelsUnderItsMiddle) {
  const PictureGeometry picture{80, 35, 0, 0};  // 8 × 10 pixels a cell
  const pc::ZoomRules& rules = programView().zoomRules;
  EXPECT_EQ(cellPixel(rules, 1, 1, picture).x, 4);
  EXPECT_EQ(cellPixel(rules, 1, 1, picture).y, 5);
  EXPECT_EQ(cellPixel(rules, 80, 35, picture).x, 636);
  EXPECT_EQ(cellPixel(rules, 80, 35, picture).y, 345);
  // Beyond the picture: its edge.
  EXPECT_EQ(cellPixel(rules, 200, 90, picture).x, 639);
  EXPECT_EQ(cellPixel(rules, 200, 90, picture).y, 349);
}

bool defaultZoom(pc::ZoomView& v) {
  v.xMin = -2.11;
  v.xMax = 1.12;
  v.yMin = -1.25;
  v.yMax = 1.25;
  v.dx = static_cast<double>((Ld(v.xMax) - v.xMin) / 640);
  v.dy = static_cast<double>((Ld(v.yMax) - v.yMin) / 350);
  v.centreX = static_cast<double>((Ld(v.xMax) + v.xMin) / 2);
  v.centreY = static_cast<double>((Ld(v.yMax) + v.yMin) / 2);
  v.halfWidth = static_cast<double>((Ld(v.xMax) - v.xMin) / 64);
  return true;
}

bool fileList(pc::ChoiceView& v) {
  v.left = 5;
  v.top = 4;
  v.cellWidth = 13;
  v.columns = 5;
  v.rows = 12;
  v.count = 20;
  v.selected = 0;
  return true;
}

Keys drain(TerminalMouse& mouse) {
  Keys keys;
  while (const auto key = mouse.gestures().next(pc::zoomView(), pc::choiceView(), false))
    keys.push_back(*key);
  return keys;
}

class TerminalMouseGestures : public ::testing::Test {
 protected:
  void SetUp() override { pc::boot({}); }
  void TearDown() override { registered_.reset(); }
  // The program's view with a stand-in zoom window or list (nullptr: none waits).
  void show(bool (*zoom)(pc::ZoomView&), bool (*choice)(pc::ChoiceView&)) {
    registered_.reset();
    view_ = programView();
    view_.zoom = zoom;
    view_.choice = choice;
    registered_.emplace(view_);
  }
  const PictureGeometry picture{80, 35, 0, 0};
  const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

 private:
  pc::ProgramView view_;
  std::optional<pc::ProgramViewScope> registered_;
};

TEST_F(TerminalMouseGestures, TheZoomWindowTakesClicksDragsDoubleClicksAndTheWheel) {
  show(defaultZoom, nullptr);
  TerminalMouse mouse;
  // Cell (43, 18) is pixel (340, 175): 20 right, 1 down from the centre (320, 174).
  mouse.report({0, 43, 18, true}, picture, t0);
  EXPECT_EQ(drain(mouse), (Keys{kKeyLargeRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight,
                                kKeyRight, kKeyDown}));
  // A drag: only the last place counts.
  mouse.report({32, 44, 18, true}, picture, t0 + std::chrono::milliseconds(500));
  mouse.report({32, 41, 18, true}, picture, t0 + std::chrono::milliseconds(510));
  mouse.report({0, 41, 18, false}, picture, t0 + std::chrono::milliseconds(520));
  // From where the stand-in view says the centre is: 4 right, 1 down.
  EXPECT_EQ(drain(mouse), (Keys{kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyDown}));
  // A move without the button held does nothing.
  mouse.report({35, 10, 10, true}, picture, t0 + std::chrono::milliseconds(600));
  EXPECT_TRUE(drain(mouse).empty());
  // Two presses on one cell in time: the second is the double click, Return.
  mouse.report({0, 41, 18, true}, picture, t0 + std::chrono::seconds(2));
  drain(mouse);
  mouse.report({0, 41, 18, true}, picture,
               t0 + std::chrono::seconds(2) + std::chrono::milliseconds(kDoubleClickMs - 1));
  EXPECT_EQ(drain(mouse).back(), kKeyEnter);
  // Too late, it is another click.
  mouse.report({0, 41, 18, true}, picture, t0 + std::chrono::seconds(4));
  mouse.report({0, 41, 18, true}, picture, t0 + std::chrono::seconds(5));
  const Keys late = drain(mouse);
  EXPECT_TRUE(late.empty() || late.back() != kKeyEnter);
  // The wheel: away from the user smaller, towards larger; right click Esc.
  mouse.report({64, 41, 18, true}, picture, t0 + std::chrono::seconds(6));
  EXPECT_EQ(drain(mouse), Keys(5, kKeyMinus));
  mouse.report({65, 41, 18, true}, picture, t0 + std::chrono::seconds(6));
  EXPECT_EQ(drain(mouse), Keys(5, kKeyPlus));
  mouse.report({2, 41, 18, true}, picture, t0 + std::chrono::seconds(7));
  EXPECT_EQ(drain(mouse), Keys{kKeyEsc});
}

TEST_F(TerminalMouseGestures, TheFileListTakesClicksAndDoubleClicksOnItsCells) {
  show(nullptr, fileList);
  TerminalMouse mouse;
  // Item 7: row 1, column 2, from screen column 5 + 26 = 31, row 5.
  mouse.report({0, 33, 5, true}, picture, t0);
  EXPECT_EQ(drain(mouse), (Keys{kKeyRight, kKeyRight, kKeyDown}));
  mouse.report({0, 33, 5, true}, picture, t0 + std::chrono::milliseconds(100));
  EXPECT_EQ(drain(mouse).back(), kKeyEnter);
  // Outside every cell: nothing.
  mouse.report({0, 2, 2, true}, picture, t0 + std::chrono::seconds(3));
  EXPECT_TRUE(drain(mouse).empty());
  // Without a list or zoom window the mouse does nothing.
  show(nullptr, nullptr);
  mouse.report({0, 33, 5, true}, picture, t0 + std::chrono::seconds(5));
  EXPECT_TRUE(drain(mouse).empty());
}

}  // namespace
}  // namespace frontend::terminal
