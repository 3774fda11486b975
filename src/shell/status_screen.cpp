/*
 * Draws the text screen that lies behind the menu and opens the two key-dismissed boxes.
 * showStatus picks the colour scheme first, since the drawing after it takes its attributes from
 * there, then shades the screen and lays the title row and the panel of picture values over it.
 * The boxes save nothing themselves: each opens a window, waits in kbdGetKey and closes it, with a
 * flag in boxFlags held for that whole time.
 */
#include "shell/status_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/colour_scheme.h"
#include "picture/picture.h"
#include "platform/cp865.h"
#include "platform/memory.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/identity.h"

BoxFlags boxFlags;

void boxFlagsReset() { boxFlags = BoxFlags{}; }
bool boxFlagsAtStart() { return boxFlags == BoxFlags{}; }

namespace {

constexpr int kScreenCells = 80 * 25;
constexpr std::uint8_t kLightShade = 0xB0;
constexpr std::uint8_t kCornerTopLeft = 0xDA;
constexpr std::uint8_t kLineHorizontal = 0xC4;
constexpr std::uint8_t kLineVertical = 0xB3;
constexpr int kPanelColumn = 53;
constexpr int kPanelTopRow = 18;

// Computing time as hours, minutes and seconds: ticks / 18.2 truncated, in unsigned 32-bit.
struct Clock3 {
  std::uint32_t hours, minutes, seconds;
};

// For 100000 ticks the division gives 5494 whole seconds, which split into 1 hour, 31 minutes and
// 34 seconds.
Clock3 splitTime(std::uint32_t ticks) {
  const auto s = static_cast<std::uint32_t>(static_cast<double>(ticks) / rt::kTicksPerSecond);
  const std::uint32_t hours = s / 3600;
  const std::uint32_t minutes = (s - 3600 * hours) / 60;
  const std::uint32_t seconds = s - 3600 * hours - 60 * minutes;
  return {hours, minutes, seconds};
}

void panelLine(int row) { conGoto(kPanelColumn + 1, row); }

// A coordinate line of the panel: "%0.16g" after its label. A text that would reach the screen's
// last column makes the console wrap to the next row, where the clearing to the end of the line
// would then blank the shade across the whole row; such a value is shown with as many significant
// digits as keep the line off the last column.
void coordinateLine(int row, const char* label, double value) {
  constexpr int kPanelWidth = 80 - kPanelColumn;  // 27 cells, columns 54..80
  char text[64];
  // The text may fill 26 cells at most, which leaves 21 for the number after a five-character
  // label. For example -1.234567890123456e-05 takes 22 characters at 16 digits, so the loop goes
  // on to 15 digits, where it takes 21 and fits.
  for (int digits = 16; digits >= 1; --digits) {
    std::snprintf(text, sizeof text, "%s%0.*g", label, digits, value);
    if (static_cast<int>(std::strlen(text)) < kPanelWidth) break;
  }
  panelLine(row);
  conPrintf("%s", text);
  conClearEol();
}

}  // namespace

void showStatus() {
  chooseColourScheme(scrMode());

  const pc::FarPtr base = scrVideoBase();
  // A text cell is one word with the attribute in the high byte and the character in the low byte:
  // attribute 0x17 gives 0x17B0.
  const auto fill = static_cast<std::uint16_t>(colourScheme.screenAttr << 8 | kLightShade);
  for (int cell = 0; cell < kScreenCells; ++cell)
    pc::writeWord(base + static_cast<std::uint32_t>(cell * 2), fill);

  conGoto(1, 1);
  conSetAttr(colourScheme.screenAttr);
  conPrintf(" %s %s%s", kProgramName, kProgramVersion, kTitleRowCredit);
  conClearEol();

  scrPutCell(kPanelColumn, kPanelTopRow, kCornerTopLeft, colourScheme.screenAttr);
  for (int x = kPanelColumn + 1; x <= 80; ++x)
    scrPutCell(x, kPanelTopRow, kLineHorizontal, colourScheme.screenAttr);
  for (int y = kPanelTopRow + 1; y <= 25; ++y)
    scrPutCell(kPanelColumn, y, kLineVertical, colourScheme.screenAttr);

  // The panel's text rows share one pattern: go to column 54, print, then clear to the end of the
  // line, which removes the shade left of and behind nothing but that row's remaining cells.
  panelLine(19);
  conPrintf("Maks iterasjoner: %d", picture.maxIter);
  conClearEol();
  coordinateLine(20, "X1 : ", picture.xMin);
  coordinateLine(21, "X2 : ", picture.xMax);
  coordinateLine(22, "Y1 : ", picture.yMin);
  coordinateLine(23, "Y2 : ", picture.yMax);
  panelLine(24);
  // The cast comes before the multiplication and division, so the percentage keeps its decimals
  // instead of being cut to a whole number.
  conPrintf("Linjer: %d/%d (%.2f%%)", picture.linesDone, kPictureRows,
            static_cast<double>(picture.linesDone) * 100 / kPictureRows);
  conClearEol();
  panelLine(25);
  const Clock3 t = splitTime(picture.timeUsed);
  // The masks keep the low 16 bits. Minutes and seconds are below 60, so only an hour count of
  // 65536 or more would be altered, which takes a tick count close to the 32-bit limit.
  conPrintf("Tid: %02u:%02u:%02u", t.hours & 0xFFFFu, t.minutes & 0xFFFFu, t.seconds & 0xFFFFu);
  conClearEol();
}

void showHelp() {
  if (boxFlags.helpOpen) return;
  // Set before the wait for a key, because F1 pressed during that wait calls this function again;
  // it is cleared only after the window has closed.
  boxFlags.helpOpen = 1;
  winOpen(11, 5, 63, 21, colourScheme.helpTextAttr, colourScheme.helpFrameAttr, " HJELP "_cp, 2);
  scrCursorOff();
  conPrintf("\r\n");
  conSetAttr(colourScheme.helpFrameAttr);
  scrPrintCentredLine("%s", "Tastekoder som gjelder på grafikkskjerm"_cp);
  conSetAttr(colourScheme.helpTextAttr);
  conPrintf("\r\n");
  // The key lines are padded to the same 41 characters, so centring them one by one still lines up
  // their columns. A changed text needs its trailing spaces adjusted to match.
  scrPrintCentredLine("%s", "ESC      - Til menyen.                   "_cp);
  scrPrintCentredLine("%s", "Return   - Til menyen. Registrer zoom    "_cp);
  // Codes 27, 26, 24 and 25 are the left, right, up and down arrows of the PC character set,
  // passed as numbers because they are control codes in ordinary text.
  scrPrintCentredLine("%c %c %c %c  - Flytt zoomvindu               ", 27, 26, 24, 25);
  scrPrintCentredLine("%s", "           (Scroll lock - store steg)    "_cp);
  scrPrintCentredLine("%s", "+ -      - Endre zoomvinduets størrelse  "_cp);
  scrPrintCentredLine("%s", "B        - Black & White (bryter)        "_cp);
  scrPrintCentredLine("%s", "H        - Skjul zoomvindu (Hide)        "_cp);
  scrPrintCentredLine("%s", "D        - Send bildet til IBM Graphics- "_cp);
  scrPrintCentredLine("%s", "           kompatibel skriver. (Dump)    "_cp);
  conPrintf("\r\n");
  // Adding 128 sets bit 7 of the text attribute, the blink bit, and keeps the colours; this relies
  // on the bit being clear beforehand.
  conSetAttr(scrAttr() + 128);
  scrPrintCentred("%s", "Trykk en tast"_cp);
  kbdGetKey();
  winClose();
  boxFlags.helpOpen = 0;
}

// Runs both as the F10 hotkey and as a direct call from runMainMenu, where its wait for a key
// holds back the first menu.
void showAbout() {
  if (boxFlags.aboutOpen) return;
  boxFlags.aboutOpen = 1;
  winOpen(14, 7, 66, 22, colourScheme.aboutTextAttr, colourScheme.aboutFrameAttr, "", 2);
  conPrintf("\r\n");
  conSetAttr(colourScheme.aboutFrameAttr);
  scrPrintCentredLine("%s %s", kProgramName, kProgramVersion);
  conSetAttr(colourScheme.aboutTextAttr);
  conPrintf("\r\n");
  scrPrintCentredLine("%s", "Program for utforsking av Mandelbrot-mengden."_cp);
  conPrintf("\r\n\n");
  for (const char* line : kAboutCredit) scrPrintCentredLine("%s", line);
  conPrintf("\r\n\n");
  conSetAttr(scrAttr() + 128);
  scrPrintCentredLine("%s", "Trykk en tast"_cp);
  kbdGetKey();
  winClose();
  boxFlags.aboutOpen = 0;
}

void registerHotkeys() {
  kbdSetHotkey(1, showHelp);
  kbdSetHotkey(10, showAbout);
}
