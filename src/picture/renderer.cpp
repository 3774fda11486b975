#include "picture/renderer.h"

#include <algorithm>
#include <cstring>

#include "ega/ega_mode.h"
#include "ega/ega_pixels.h"
#include "picture/picture.h"
#include "picture/row_engine.h"
#include "picture/zoom_window.h"
#include "platform/machine.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "shell/startup.h"
#include "shell/status_screen.h"

namespace {

constexpr int kHotkeyCount = 10;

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

// Rows that exist in the record: a linesDone outside 0..350 (which nothing but a damaged state
// could hold) never leads to a row beyond the 350.
int rowsDone() { return std::clamp<int>(picture.linesDone, 0, kPictureRows); }

void setColourIfChanged(int colour, int& lastColour) {
  if (colour == lastColour) return;
  egaSetColor(static_cast<std::uint8_t>(colour));
  lastColour = colour;
}

// Commits one computed row, left to right: each point plotted (egaPlotScreenRow, the plots of
// egaPlotScreen one after the other) and stored as its nibble (a row whose block was never
// obtained is only shown).
void commitRow(int row, const RowColours& colours, int& lastColour) {
  egaPlotScreenRow(static_cast<std::uint16_t>(row), colours.data(), lastColour);
  PictureRow* stored = picture.rows[row];
  if (!stored) return;
  for (int x = 0; x < kPictureColumns; x += 2)
    stored->bytes[x / 2] = static_cast<std::uint8_t>(colours[x] * 16 + colours[x + 1]);
}

}  // namespace

void enterGraphics() {
  for (int n = 1; n <= kHotkeyCount; ++n) kbdClearHotkey(n);
  egaOpen();
  graphicsUsed = 1;
}

void leaveGraphics() {
  conSetMode(savedTextMode);
  showStatus();
  registerHotkeys();
}

int redrawRows() {
  int lastColour = -1;
  int stop = 0;
  const int rows = rowsDone();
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
  int lastColour = -1;
  int stop = 0;
  const std::int32_t t0 = rt::clock();
  int row = rowsDone();
  // The rows are computed ahead by the engine (row k from the bottom at ci = k·dy + yMin, each
  // pixel by the escape-time iteration) and committed here one by one, in order.
  const RowWindow window{picture.xMin, steps.dx, picture.yMin, steps.dy, picture.maxIter};
  RowEngine engine(window, row, pc::machine().config.threads);
  passRowsCommitted = 0;
  while (row < kPictureRows && stop == 0) {
    commitRow(row, engine.row(row), lastColour);
    ++passRowsCommitted;
    stop = escRead();
    ++row;
  }
  passRowsCommitted = 0;
  // The rows computed beyond the last one committed are dropped with the engine.
  engine.stop();
  // The tick difference in 32-bit unsigned arithmetic, so that a clock that wraps still counts.
  const auto spent = static_cast<std::uint32_t>(static_cast<std::uint32_t>(rt::clock()) -
                                                static_cast<std::uint32_t>(t0));
  picture.timeUsed += spent;
  picture.linesDone = static_cast<std::int16_t>(row);
  picture.unsaved = 1;
  return stop;
}

bool renderPassHoldsNewRows() { return passRowsCommitted > 0; }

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
