// The rendering pass commits each row through egaPlotScreenRow: afterwards the adapter (planes,
// latches, every register) and the driver's colour are exactly what plotting the same points one
// by one through egaSetColor and egaPlotScreen leaves, after a full pass and after stopped ones.
#include <gtest/gtest.h>

#include <string>

#include "ega/ega_mode.h"
#include "ega/ega_pixels.h"
#include "ega/ega_registers.h"
#include "engine_pictures.h"
#include "render_fixture.h"
#include "shell/commands/show_picture.h"

namespace engine_test {
namespace {

class CommitTest : public RenderTest {
 protected:
  // The pass over `w` with Esc waiting after `escAfterKeyTests` key tests (0: never), then the
  // same rows plotted point by point from the state the pass started in.
  void expectSameAdapter(const TestWindow& w, int escAfterKeyTests, int expectedRows) {
    picture.xMin = w.xMin;
    picture.xMax = w.xMax;
    picture.yMin = w.yMin;
    picture.yMax = w.yMax;
    picture.maxIter = w.maxIter;
    ASSERT_EQ(egaOpen(), 0);
    const pc::EgaAdapter before = pc::machine().ega;
    const EgaDriverState driverBefore = egaDriver;
    int keyTests = 0;
    host.atKeyCheck = [&] {
      if (++keyTests == escAfterKeyTests) {
        ASSERT_TRUE(bios::storeKeystroke(kKeyEscape));
      }
    };
    renderPass(pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax));
    host.atKeyCheck = nullptr;
    const int rows = picture.linesDone;
    EXPECT_EQ(rows, expectedRows);
    const pc::EgaAdapter afterPass = pc::machine().ega;
    const std::uint8_t colourAfterPass = egaDriver.egaColor;

    pc::machine().ega = before;
    egaDriver = driverBefore;
    int lastColour = -1;
    for (int row = 0; row < rows; ++row) {
      const RowColours colours = perPointRow(w, row);
      for (int x = 0; x < 640; ++x) {
        if (colours[x] != lastColour) {
          egaSetColor(colours[x]);
          lastColour = colours[x];
        }
        egaPlotScreen(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(row));
      }
      ASSERT_EQ(storedRow(row), colours) << "row " << row;
    }
    EXPECT_TRUE(pc::machine().ega.planes == afterPass.planes);
    EXPECT_EQ(pc::machine().ega.latches, afterPass.latches);
    EXPECT_TRUE(pc::machine().ega.graphics == afterPass.graphics);
    EXPECT_TRUE(pc::machine().ega.sequencer == afterPass.sequencer);
    EXPECT_TRUE(pc::machine().ega == afterPass);
    EXPECT_EQ(egaDriver.egaColor, colourAfterPass);
  }
};

TEST_F(CommitTest, AFullPassLeavesTheAdapterAsPointByPointPlots) {
  expectSameAdapter(kDefaultWindow, 0, 350);
}

TEST_F(CommitTest, AStoppedPassLeavesTheAdapterAsPointByPointPlots) {
  // Esc read at the first row's key test, and at a later one.
  expectSameAdapter(kBoundaryZoom, 1, 1);
}

TEST_F(CommitTest, APassStoppedLaterLeavesTheAdapterAsPointByPointPlots) {
  expectSameAdapter(kBoundaryZoom, 120, 120);
}

// A row plotted in whatever state earlier drawing left: another page, a colour already set (so
// the row may start without a set/reset colour), each logical function, a map mask, write mode 2,
// and a draw segment outside the adapter's window. Each as the plots one by one leave it.
TEST_F(CommitTest, AnyRegisterStateIsCarriedThroughAsThePlotsCarryIt) {
  struct Case {
    const char* name;
    std::uint8_t dataRotate;  // function and rotate count
    std::uint8_t mapMask;
    std::uint8_t mode;    // write mode
    bool setColourFirst;  // a colour set before the row, equal to the row's first
    std::uint16_t drawSegment;
  };
  const Case cases[] = {
      {"replace, second page", 0x00, 0x0F, 0, true, 0xA800},
      {"OR, map mask 1011", 0x10, 0x0B, 0, true, 0xA000},
      {"AND, rotate 3", 0x0B, 0x0F, 0, true, 0xA000},
      {"XOR, map mask 0110", 0x18, 0x06, 0, true, 0xA000},
      {"no colour set yet", 0x00, 0x0F, 0, false, 0xA000},
      {"write mode 2", 0x00, 0x0F, 2, true, 0xA000},
      {"outside the window", 0x00, 0x0F, 0, true, 0x9000},
  };
  const RowColours colours = perPointRow(kBoundaryZoom, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(egaOpen(), 0);
    // Some drawing on the row first, so that the functions meet bits already set.
    egaSetColor(5);
    for (std::uint16_t x = 0; x < 640; x += 3) egaPlotScreen(x, 7);
    egaWriteGraphics(pc::kGcDataRotate, c.dataRotate);
    egaWriteGraphics(pc::kGcMode, c.mode);
    egaSetMapMask(c.mapMask);
    int last = -1;
    if (c.setColourFirst) {
      egaSetColor(colours[0]);
      last = colours[0];
    } else {
      egaWriteGraphics(pc::kGcEnableSetReset, 0x00);
      last = colours[0];
    }
    egaDriver.egaDrawSegment = c.drawSegment;
    const pc::Machine before = pc::machine();
    const EgaDriverState driverBefore = egaDriver;
    const int lastBefore = last;
    egaPlotScreenRow(7, colours.data(), last);
    const pc::Machine afterRow = pc::machine();

    static_cast<pc::Hardware&>(pc::machine()) = before;
    egaDriver = driverBefore;
    int lastOne = lastBefore;
    for (int x = 0; x < 640; ++x) {
      if (colours[x] != lastOne) {
        egaSetColor(colours[x]);
        lastOne = colours[x];
      }
      egaPlotScreen(static_cast<std::uint16_t>(x), 7);
    }
    EXPECT_EQ(last, lastOne);
    EXPECT_TRUE(pc::machine().ega == afterRow.ega);
    EXPECT_TRUE(pc::machine().memory == afterRow.memory);
    egaDriver.egaDrawSegment = 0xA000;
  }
}

}  // namespace
}  // namespace engine_test
