// Screen helpers on the console: the screen's size, cursor visibility, attribute queries and
// settings with monochrome substitutes, the highlight switch, centred formatted output and the
// direct cell writer that draws outside the console's window.
#include "screen/screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/ports.h"
#include "screen/console.h"

ScreenState screen;

void screenReset() { screen = ScreenState{}; }
bool screenAtStart() { return screen == ScreenState{}; }

namespace {

constexpr int kFormatBufferSize = 400;  // at most 399 characters after formatting
constexpr std::uint8_t kMonoTextMode = 7;
constexpr std::uint8_t kNoEgaAnswer = 0x10;
constexpr std::uint8_t kVgaAnswer = 0x1A;
constexpr std::uint8_t kEga43RowsMinusOne = 42;
constexpr std::uint16_t kEmulationOffCursorShape = 0x0600;
constexpr std::uint16_t kCursorOffBit = 0x2000;  // bit 5 of the start line (CH)

// A retrace comes once a frame; the bound only keeps an adapter that never reports one from
// stopping the program.
constexpr int kRetracePollLimit = 1 << 16;

// Modes without colour: 40 and 80 column grey text and the monochrome adapter's mode.
bool isMonochromeMode(int mode) { return mode == 0 || mode == 2 || mode == 7; }

void formatInto(char (&buffer)[kFormatBufferSize], const char* format, std::va_list args) {
  if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
}

// Sets the cursor shape of the active page with its start line's off bit as asked.
void setCursorOffBit(bool off) {
  const bios::VideoState state = bios::getVideoState();
  const std::uint16_t shape = bios::readCursor(state.page).shape;
  bios::setCursorShape(off ? (shape | kCursorOffBit) : (shape & ~kCursorOffBit));
}

// Moves to the centred start column on the cursor's row of the console window and writes the
// text with the given format ("%s" or "%s\r\n").
int printCentred(const char* text, const char* outputFormat) {
  TextInfo info;
  conGetInfo(&info);
  const int width = info.winRight - info.winLeft + 1;
  const int length = static_cast<int>(std::strlen(text));
  conGoto(width / 2 - length / 2 + 1, conWhereY());
  return conPrintf(outputFormat, text);
}

}  // namespace

pc::FarPtr scrVideoBase() {
  TextInfo info;
  conGetInfo(&info);
  const std::uint16_t segment =
      info.currentMode == kMonoTextMode ? pc::kMonoTextSegment : pc::kColourTextSegment;
  screen.direct = pc::FarPtr{segment, bda::pageStart()};
  screen.directColumns = info.screenWidth;
  return screen.direct;
}

void scrPutCell(int x, int y, int character, int attribute) {
  if (screen.snowWait) {
    for (int polls = 0; polls < kRetracePollLimit; ++polls)
      if (pc::inb(pc::kInputStatusPort) & pc::kVerticalRetraceBit) break;
  }
  const auto cell = static_cast<std::uint32_t>(((y - 1) * screen.directColumns + (x - 1)) * 2);
  pc::writeWord(screen.direct + cell,
                static_cast<std::uint16_t>((attribute & 0xFF) << 8 | (character & 0xFF)));
}

void scrSetSnowWait(int on) { screen.snowWait = static_cast<std::int16_t>(on); }

int scrColumns() { return bda::columns(); }

// A 25-row screen is recognised by its page size alone; any other by the BIOS's row count.
int scrRows() {
  const auto rowBytes = static_cast<std::uint16_t>(2 * bda::columns());
  if (rowBytes != 0 && bda::pageSize() / rowBytes == 25) return 25;
  return static_cast<std::uint8_t>(bda::rowsMinusOne() + 1);
}

int scrIsEga43() {
  return bios::readDisplayCombination().al != kVgaAnswer &&
         bios::getEgaInformation().bl != kNoEgaAnswer && bda::rowsMinusOne() == kEga43RowsMinusOne;
}

// On a 43-row EGA the BIOS's cursor emulation is switched off while the shape is set, and the
// emulation bit is left clear afterwards.
void scrCursorOn() {
  if (scrIsEga43()) {
    const std::uint8_t egaInfo = bda::readByte(bda::kEgaInfo);
    bda::writeByte(bda::kEgaInfo, egaInfo | bda::kCursorEmulationOffBit);
    bios::setCursorShape(kEmulationOffCursorShape);
    bda::writeByte(bda::kEgaInfo,
                   static_cast<std::uint8_t>(egaInfo & ~bda::kCursorEmulationOffBit));
  } else {
    setCursorOffBit(false);
  }
  screen.cursorVisible = 1;
}

void scrCursorOff() {
  setCursorOffBit(true);
  screen.cursorVisible = 0;
}

int scrCursorVisible() { return screen.cursorVisible; }

int scrPrintCentred(const char* format, ...) {
  char buffer[kFormatBufferSize];
  std::va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  return printCentred(buffer, "%s");
}

int scrPrintCentredLine(const char* format, ...) {
  char buffer[kFormatBufferSize];
  std::va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  return printCentred(buffer, "%s\r\n");
}

int scrMode() {
  TextInfo info;
  conGetInfo(&info);
  return info.currentMode;
}

int scrPage() { return bda::activePage(); }

void scrSetPage(int page) { bios::selectPage(static_cast<std::uint8_t>(page)); }

int scrAttr() {
  TextInfo info;
  conGetInfo(&info);
  return info.attribute;
}

int scrFore() { return scrAttr() & 0x0F; }

int scrBack() { return (scrAttr() >> 4) & 0x07; }

void scrSetForeMono(int colour) { conSetFore(isMonochromeMode(scrMode()) ? 7 : colour); }

void scrSetBackMono(int colour) { conSetBack(isMonochromeMode(scrMode()) ? 0 : colour); }

void scrSetBlink(int on) { conSetAttr(on ? (scrAttr() | 0x80) : (scrAttr() & 0x7F)); }

int scrHighlighted() { return screen.highlighted; }

// In colour, highlighting swaps foreground and background (once per change of the flag; the
// blink bit takes the old foreground's bright bit). In the monochrome modes it sets inverse or
// normal video, keeping the blink bit, whatever the flag was.
void scrSetHighlight(int on) {
  const int mode = scrMode();
  if (on != screen.highlighted && !isMonochromeMode(mode)) {
    const int fore = scrFore();
    const int back = scrBack();
    conSetFore(back);
    conSetBack(fore);
  }
  if (isMonochromeMode(mode)) conSetAttr((scrAttr() & 0x80) | (on ? 0x70 : 0x07));
  screen.highlighted = static_cast<std::int16_t>(on);
}
