// Gestures carried out by the program itself: the zoom window, the file list and the main menu
// run as in the program, a host hands them the keystrokes of pointer gestures whenever they wait
// for a key (as the window does), and the program's own state shows where the gesture led.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/selection_grid.h"
#include "frontend/mouse/gestures.h"
#include "picture/picture.h"
#include "picture/pixel_steps.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/program_view.h"
#include "shell/commands/graphics_screen.h"
#include "shell/commands/zoom_window.h"
#include "shell/program_view.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"
#include "shell/status_screen.h"
#include "support/pointer_keys.h"
#include "support/scripted_host.h"

void runMainMenu();

namespace {

using mouse::Pixel;
using Ld = long double;

// The scripted host, handing the program the keystrokes of the gestures made at its waits before
// the keys it types; with neither left it ends the run (exit code 3).
class GestureHost {
 public:
  testsupport::ScriptedHost host;
  mouse::Gestures gestures;
  std::function<void(int wait)> atWait;  // runs at each wait with an empty buffer
  std::vector<std::uint16_t> handed;     // every keystroke of the gestures

  GestureHost() { reset(); }
  GestureHost(const GestureHost&) = delete;
  GestureHost& operator=(const GestureHost&) = delete;

  // Forgets the keys, the gestures and the checks.
  void reset() {
    host = testsupport::ScriptedHost{};
    gestures.cancel();
    atWait = nullptr;
    handed.clear();
    host.atWait = [this](int wait) {
      if (atWait) atWait(wait);
      if (const auto key = gestures.next(pc::zoomView(), pc::choiceView(), bda::scrollLock())) {
        handed.push_back(*key);
        bios::storeKeystroke(*key);
      }
    };
  }
};

class ProgramGestures : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    bootMachine({});
    for (int r = 0; r < kPictureRows; ++r) picture.rows[r] = &rowStore()[r];
    clearPicture();
    showStatus();
    registerHotkeys();
    pc::attachHost(&gestureHost.host);
    view_.emplace(programView());
  }
  void TearDown() override {
    view_.reset();
    ShellTest::TearDown();
    for (PictureRow*& row : picture.rows) row = nullptr;
  }
  static std::array<PictureRow, kPictureRows>& rowStore() {
    static std::array<PictureRow, kPictureRows> store{};
    return store;
  }

  // showPicture's road into the zoom window, without computing; a fresh host each time.
  void runZoom(std::function<void(int)> atWait, const std::vector<std::uint16_t>& typed) {
    gestureHost.reset();
    gestureHost.atWait = std::move(atWait);
    gestureHost.host.type(typed);
    enterGraphics();
    const int code = exitCodeOf([] {
      runZoomWindow(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax),
                    defaultPalette);
    });
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(pc::zoomView()) << "the view outlived the zoom window";
  }

  // Makes `gesture` at the first wait; when its keys are used, notes the zoom view, then Esc.
  std::optional<pc::ZoomView> zoomAfter(const std::function<void(mouse::Gestures&)>& gesture) {
    std::optional<pc::ZoomView> start, seen;
    runZoom(
        [&](int wait) {
          if (wait == 1) {
            start = pc::zoomView();
            gesture(gestureHost.gestures);
          } else if (!gestureHost.gestures.pending() && !seen) {
            seen = pc::zoomView();
          }
        },
        {shelltest::kEsc});
    // A gesture without keys leaves the zoom window as it started.
    return gestureHost.handed.empty() ? start : seen;
  }

  GestureHost gestureHost;
  std::optional<pc::ProgramViewScope> view_;  // the program's view, as programMain registers it
};

TEST_F(ProgramGestures, AClickPutsTheCentreOnThePixelOrOnTheNearestEdge) {
  const Pixel targets[] = {{0, 0},     {639, 349}, {0, 349},   {639, 0},   {320, 174},
                           {1, 1},     {638, 348}, {14, 15},   {15, 16},   {16, 334},
                           {625, 100}, {100, 200}, {333, 17},  {499, 250}, {-40, 500},
                           {9999, -9}, {160, 87},  {480, 262}, {319, 175}, {7, 342}};
  for (const Pixel target : targets) {
    const auto view =
        zoomAfter([&](mouse::Gestures& g) { g.zoomPoint(*pc::zoomView(), target, false); });
    ASSERT_TRUE(view) << target.x << "," << target.y;
    const Pixel wanted = mouse::clampToPicture(view->rules, target);
    const auto centre = mouse::centrePixel(*view);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->x, wanted.x) << target.x << "," << target.y;
    EXPECT_EQ(centre->y, wanted.y) << target.x << "," << target.y;
    // The centre is within a hair of the pixel's plane point, as the keys would leave it.
    EXPECT_NEAR(view->centreX, mouse::pixelReal(*view, wanted.x), view->dx / 1000);
    EXPECT_NEAR(view->centreY, mouse::pixelImaginary(*view, wanted.y), view->dy / 1000);
    // Never more than a handful of keys: at most an edge key, 21 large moves and 14 single steps
    // an axis.
    EXPECT_LE(gestureHost.handed.size(), 2u * (1 + 21 + 14)) << target.x << "," << target.y;
    EXPECT_EQ(picture.xMin, -2.11) << "Esc keeps the picture";
  }
}

TEST_F(ProgramGestures, WithScrollLockOnTheCentreGoesAsNearAsLargeMovesReach) {
  bda::setScrollLock(true);
  for (const Pixel target : {Pixel{100, 40}, Pixel{600, 300}, Pixel{3, 3}}) {
    const auto view =
        zoomAfter([&](mouse::Gestures& g) { g.zoomPoint(*pc::zoomView(), target, false); });
    ASSERT_TRUE(view);
    const auto centre = mouse::centrePixel(*view);
    ASSERT_TRUE(centre);
    EXPECT_LE(std::abs(centre->x - target.x), 7) << target.x;
    EXPECT_LE(std::abs(centre->y - target.y), 7) << target.y;
  }
  bda::setScrollLock(false);
}

TEST_F(ProgramGestures, ANotchIsAFixedNumberOfStepsWithinTheLimits) {
  struct Case {
    int notches;
    int halfWidth;
  };
  for (const Case c : {Case{1, 5}, Case{-1, 15}, Case{-3, 25}, Case{2, 1}, Case{-100, 320}}) {
    const auto view =
        zoomAfter([&](mouse::Gestures& g) { g.zoomWheel(*pc::zoomView(), c.notches); });
    ASSERT_TRUE(view);
    EXPECT_EQ(mouse::halfWidthSteps(*view), c.halfWidth) << c.notches;
  }
}

TEST_F(ProgramGestures, ADragReplacesTheKeysStillWaitingAndADoubleClickZooms) {
  // The drag starts towards the left edge and turns right after three of its keys.
  std::size_t firstPlan = 0;
  runZoom(
      [&](int wait) {
        mouse::Gestures& g = gestureHost.gestures;
        if (wait == 1) g.zoomPoint(*pc::zoomView(), {20, 20}, true);
        if (wait == 4) {
          firstPlan = gestureHost.handed.size();
          g.zoomPoint(*pc::zoomView(), {400, 100}, true);
          g.zoomPoint(*pc::zoomView(), {500, 300}, true);
        }
        if (wait == 6) g.zoomWheel(*pc::zoomView(), 1);
        if (wait == 8) g.zoomCommit(*pc::zoomView(), {500, 300});
      },
      {});
  EXPECT_EQ(firstPlan, 3u);
  // Return committed the rectangle centred on the pixel, 5 steps wide either side.
  const PixelSteps steps = pixelSteps(-2.11, 1.12, -1.25, 1.25);
  EXPECT_NEAR((Ld(picture.xMin) + picture.xMax) / 2, -2.11L + 500 * Ld(steps.dx), 1e-12L);
  EXPECT_NEAR((Ld(picture.yMin) + picture.yMax) / 2, -1.25L + 49 * Ld(steps.dy), 1e-12L);
  EXPECT_NEAR((Ld(picture.xMax) - picture.xMin) / 2 / steps.dx, 5.0L, 1e-9L);
  EXPECT_EQ(gestureHost.handed.back(), pointertest::kKeyEnter);
  EXPECT_EQ(picture.linesDone, 0);
}

TEST_F(ProgramGestures, TheFileListTakesClicksDoubleClicksAndTheWheel) {
  // 70 names of 13 bytes in the load command's window: 5 columns, 12 rows shown.
  std::vector<char> names(70 * 13, 0);
  for (int i = 0; i < 70; ++i) std::snprintf(&names[std::size_t(i) * 13], 13, "F%02d.TDP", i);
  std::optional<pc::ChoiceView> shown;
  int selected = -1;
  gestureHost.atWait = [&](int wait) {
    mouse::Gestures& g = gestureHost.gestures;
    const auto view = pc::choiceView();
    ASSERT_TRUE(view);
    if (wait == 1) {
      shown = view;
      // The cell of item 13 (row 2, column 3): a click highlights it.
      g.choiceClick(*view, *mouse::itemAt(*view, view->left + 3 * 13 + 5, view->top + 2), false);
    }
    if (wait == 5) g.choiceWheel(*view, -20);  // down by 20 rows, scrolling: item 113 is no more
    if (!g.pending() && wait > 5) {
      if (view->selected == 13 + 5 * 11) {
        // Item 68 in view now: a double click on item 61 chooses it.
        g.choiceClick(*view, *mouse::itemAt(*view, view->left + 13, view->top + view->rows - 2),
                      true);
      }
    }
  };
  const int key =
      chooseItem(names.data(), 70, 13, 4, 3, 76, 16, 0x1F, 0x1E, 0x70, " VELG FIL ", "", &selected);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->left, 5);
  EXPECT_EQ(shown->top, 4);
  EXPECT_EQ(shown->columns, 5);
  EXPECT_EQ(shown->rows, 12);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(selected, 61);
  EXPECT_FALSE(pc::choiceView()) << "the query outlived the list";
}

TEST_F(ProgramGestures, AClickOnAMenuItemTypesItsLetterAndOnlyTheMenuAnswers) {
  std::vector<std::optional<pc::ChoiceView>> views;
  gestureHost.host.type({shelltest::kEsc, shelltest::kF1, shelltest::kEsc});
  gestureHost.atWait = [&](int wait) {
    views.push_back(pc::choiceView());
    // About box, the menu, the help box over the menu, then the menu again: click on the last
    // item, "Avslutt programmet".
    if (wait == 4) gestureHost.gestures.choiceClick(*views.back(), 5, false);
  };
  EXPECT_EQ(exitCodeOf([] { runMainMenu(); }), -1);
  ASSERT_EQ(views.size(), 4u);
  EXPECT_FALSE(views[0]) << "the about box is no list";
  ASSERT_TRUE(views[1]);
  EXPECT_FALSE(views[2]) << "the help box over the menu is no list";
  ASSERT_TRUE(views[3]);
  EXPECT_EQ(views[1]->left, 7);
  EXPECT_EQ(views[1]->top, 7);
  EXPECT_EQ(views[1]->count, 6);
  EXPECT_EQ(std::string(views[1]->letters.begin(), views[1]->letters.begin() + 6), "HVLRNA");
  EXPECT_EQ(gestureHost.handed, std::vector<std::uint16_t>{0x1E41});  // A
}

}  // namespace
