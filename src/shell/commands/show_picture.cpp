#include "shell/commands/show_picture.h"

#include <cstdint>
#include <cstring>

#include "ega/ega_pixels.h"
#include "picture/picture.h"
#include "picture/render_rows.h"
#include "platform/machine.h"
#include "platform/rt.h"
#include "screen/keyboard.h"
#include "shell/commands/graphics_screen.h"
#include "shell/commands/zoom_window.h"

namespace {

// Rows committed by the rendering pass under way, which `unsaved` counts only once it ends.
int passRowsCommitted = 0;

// The per-row key test: a waiting key is read and dropped unless it is Esc. An extended key comes
// from the run-time read as 0 and then its scan code; both halves are taken here, so that a scan
// code that happens to equal 27 is never mistaken for Esc.
int escRead() {
  if (!rt::keyWaiting()) return 0;
  const int key = rt::readKeyNoEcho();
  if (key == 0) {
    rt::readKeyNoEcho();
    return 0;
  }
  return key == kKeyEsc ? 1 : 0;
}

void setColourIfChanged(int colour, int& lastColour) {
  if (colour == lastColour) return;
  egaSetColor(static_cast<std::uint8_t>(colour));
  lastColour = colour;
}

// The rendering pass's part of each row, once the row loop has stored it: every point plotted,
// left to right (egaPlotScreenRow, the plots of egaPlotScreen one after the other), then the key
// test.
class PassRows final : public RowSink {
 public:
  bool takeRow(int row, const RowColours& colours) override {
    egaPlotScreenRow(static_cast<std::uint16_t>(row), colours.data(), lastColour_);
    ++passRowsCommitted;
    return escRead() == 0;
  }

 private:
  int lastColour_ = -1;
};

}  // namespace

int redrawRows() {
  int lastColour = -1;
  int stop = 0;
  const int rows = picturedRows();
  for (int row = 0; row < rows && stop == 0; ++row) {
    const PictureRow* stored = picture.rows[row];
    for (int x = 0; x < kPictureColumns; ++x) {
      const int colour = stored ? pixelColour(*stored, x) : 0;
      setColourIfChanged(colour, lastColour);
      egaPlotScreen(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(row));
    }
    stop = escRead();
  }
  return stop;
}

int renderPass(const PixelSteps& steps) {
  PassRows rows;
  passRowsCommitted = 0;
  const int stop = renderRows(steps, pc::machine().config.threads, rows);
  passRowsCommitted = 0;
  picture.unsaved = 1;
  return stop;
}

bool renderPassHoldsNewRows() { return passRowsCommitted > 0; }

void renderPassReset() { passRowsCommitted = 0; }
bool renderPassAtStart() { return passRowsCommitted == 0; }

void showPicture() {
  std::uint8_t palette[16];
  std::memcpy(palette, defaultPalette, sizeof palette);
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  enterGraphics();
  int stop = 0;
  if (picture.linesDone > 0) stop = redrawRows();
  if (stop == 0 && picture.linesDone < kPictureRows) renderPass(steps);
  runZoomWindow(steps, palette);
}
