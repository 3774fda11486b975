// The console: a text window over the active text page with its own cursor and attribute.
// Characters are stored straight into text memory; the BIOS scrolls, clears, sounds the bell,
// reports the attribute under the cursor at initialisation and places the hardware cursor, once
// per string. Every operation starts from the hardware cursor where it writes, so the console
// follows cursor moves made by the BIOS or by other code.
#include "screen/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/ports.h"

ConsoleState console;

void consoleReset() { console = ConsoleState{}; }
bool consoleAtStart() { return console == ConsoleState{}; }

namespace {

constexpr int kFormatBufferSize = 400;  // at most 399 characters after formatting
constexpr std::uint8_t kMonoTextMode = 7;
constexpr std::uint8_t kNoEgaAnswer = 0x10;
constexpr int kFont8x8Bit = 0x100;
constexpr std::uint8_t kEga43RowsMinusOne = 42;
constexpr std::uint16_t kEmulationOffCursorShape = 0x0600;
constexpr std::uint8_t kUnderlineRow = 0x07;

void ensureInit() {
  if (!console.initialised) conInit();
}

// Reads the hardware cursor of the active page into the console cursor.
void conSyncCursor() {
  const std::uint16_t position = bda::cursorPosition(bda::activePage());
  console.column = static_cast<std::uint8_t>(position & 0xFF);
  console.row = static_cast<std::uint8_t>(position >> 8);
}

// Moves the hardware cursor of the active page to the console cursor (INT 10h AH=02h).
void conPlaceCursor() { bios::setCursorPosition(bda::activePage(), console.row, console.column); }

// The cell at a 0-based screen position. The column's byte offset is formed in 8 bits, so the
// console serves screens of at most 128 columns; a column beyond that wraps within the first 128
// columns' bytes of the row and never leaves the text segment.
pc::FarPtr cellAt(std::uint8_t column, std::uint8_t row) {
  const auto columnOffset = static_cast<std::uint8_t>(column * 2);
  return console.video + (std::uint32_t(row) * console.rowBytes + columnOffset);
}

void lineFeed() {
  console.row = static_cast<std::uint8_t>(console.row + 1);
  if (console.row > console.bottom) {
    bios::scrollUp(1, console.attribute, console.top, console.left, console.bottom, console.right);
    console.row = console.bottom;
  }
}

// One character at the console cursor: the controls line feed, carriage return, bell and
// backspace act on the cursor; anything else is stored with the attribute and advances it,
// wrapping to the next line at the window's right edge.
void conEmit(std::uint8_t c) {
  switch (c) {
    case '\n': lineFeed(); break;
    case '\r': console.column = console.left; break;
    case '\a': bios::teletype(7, 0, 0); break;
    case '\b':
      if (console.column != console.left)
        console.column = static_cast<std::uint8_t>(console.column - 1);
      break;
    default:
      pc::writeWord(cellAt(console.column, console.row),
                    static_cast<std::uint16_t>(console.attribute << 8 | c));
      console.column = static_cast<std::uint8_t>(console.column + 1);
      if (console.column > console.right) {
        console.column = console.left;
        lineFeed();
      }
      break;
  }
}

// The formatted text, cut at 399 characters; an encoding error gives the empty text.
void formatInto(char (&buffer)[kFormatBufferSize], const char* format, std::va_list args) {
  if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
}

}  // namespace

void conInit() {
  console.initialised = true;
  const std::uint16_t segment =
      bda::videoMode() == kMonoTextMode ? pc::kMonoTextSegment : pc::kColourTextSegment;
  console.video = pc::FarPtr{segment, bda::pageStart()};

  const bios::CharAttr under = bios::readCharAttr(bda::activePage());
  console.attribute = under.attribute;
  console.normalAttribute = under.attribute;

  console.left = 0;
  console.top = 0;
  console.right = static_cast<std::uint8_t>(conColumns() - 1);
  console.rowBytes = static_cast<std::uint16_t>(conColumns() * 2);
  console.bottom = static_cast<std::uint8_t>(conRows() - 1);

  conSyncCursor();
}

int conPutChar(int c) {
  ensureInit();
  conSyncCursor();
  conEmit(static_cast<std::uint8_t>(c));
  conPlaceCursor();
  return c;
}

// A null pointer is taken as the empty string.
void conPuts(const char* text) {
  ensureInit();
  conSyncCursor();
  for (const char* p = text; p != nullptr && *p != '\0'; ++p)
    conEmit(static_cast<std::uint8_t>(*p));
  conPlaceCursor();
}

int conPrintf(const char* format, ...) {
  ensureInit();
  char buffer[kFormatBufferSize];
  std::va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  conPuts(buffer);
  return static_cast<int>(std::strlen(buffer));
}

void conSetAttr(int attribute) {
  ensureInit();
  console.attribute = static_cast<std::uint8_t>(attribute);
}

void conSetFore(int colour) {
  ensureInit();
  console.attribute = static_cast<std::uint8_t>((console.attribute & 0xF0) | (colour & 0x0F));
}

void conSetBack(int colour) {
  ensureInit();
  console.attribute =
      static_cast<std::uint8_t>((console.attribute & 0x0F) | ((colour & 0x0F) << 4));
}

void conWindow(int left, int top, int right, int bottom) {
  ensureInit();
  console.left = static_cast<std::uint8_t>(left - 1);
  console.top = static_cast<std::uint8_t>(top - 1);
  console.right = static_cast<std::uint8_t>(right - 1);
  console.bottom = static_cast<std::uint8_t>(bottom - 1);
  console.column = console.left;
  console.row = console.top;
  conPlaceCursor();
}

void conClear() {
  ensureInit();
  bios::scrollUp(0, console.attribute, console.top, console.left, console.bottom, console.right);
  console.column = console.left;
  console.row = console.top;
  conPlaceCursor();
}

// Only the right and bottom edges are tested: x or y of 0 reaches one cell left of or above the
// window, and a sum that wraps past 255 lands beyond the right or bottom edge and is ignored.
void conGoto(int x, int y) {
  ensureInit();
  const auto column = static_cast<std::uint8_t>(console.left + x - 1);
  const auto row = static_cast<std::uint8_t>(console.top + y - 1);
  if (column > console.right || row > console.bottom) return;
  console.column = column;
  console.row = row;
  conPlaceCursor();
}

int conWhereX() {
  ensureInit();
  return console.column - console.left + 1;
}

int conWhereY() {
  ensureInit();
  return console.row - console.top + 1;
}

void conGetInfo(TextInfo* info) {
  ensureInit();
  conSyncCursor();
  info->winLeft = static_cast<std::uint8_t>(console.left + 1);
  info->winTop = static_cast<std::uint8_t>(console.top + 1);
  info->winRight = static_cast<std::uint8_t>(console.right + 1);
  info->winBottom = static_cast<std::uint8_t>(console.bottom + 1);
  info->attribute = console.attribute;
  info->normalAttribute = console.normalAttribute;
  info->currentMode = bda::videoMode();
  info->screenHeight = static_cast<std::uint8_t>(conRows());
  info->screenWidth = static_cast<std::uint8_t>(conColumns());
  info->curX = static_cast<std::uint8_t>(console.column - console.left + 1);
  info->curY = static_cast<std::uint8_t>(console.row - console.top + 1);
}

// A rectangle whose right edge lies left of its left edge, or whose bottom lies above its top,
// holds no cells: nothing is copied.
void conSaveRect(int left, int top, int right, int bottom, void* buffer) {
  ensureInit();
  const int width = right - left + 1;
  if (width <= 0) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (int y = top; y <= bottom; ++y) {
    pc::copyFromMemory(
        cellAt(static_cast<std::uint8_t>(left - 1), static_cast<std::uint8_t>(y - 1)), out,
        std::size_t(width) * 2);
    out += width * 2;
  }
}

void conRestoreRect(int left, int top, int right, int bottom, const void* buffer) {
  ensureInit();
  const int width = right - left + 1;
  if (width <= 0) return;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  for (int y = top; y <= bottom; ++y) {
    pc::copyToMemory(cellAt(static_cast<std::uint8_t>(left - 1), static_cast<std::uint8_t>(y - 1)),
                     in, std::size_t(width) * 2);
    in += width * 2;
  }
}

// Sets a text mode; with bit 8 on an EGA-class adapter, the ROM 8 × 8 font gives 43 rows (EGA) or
// 50 (VGA). On a 43-row EGA the BIOS's cursor emulation would turn the cursor shape into an
// invisible one, so it is switched off while the shape is set. The console then starts afresh
// on the new screen.
void conSetMode(int mode) {
  ensureInit();
  bios::setVideoMode(static_cast<std::uint8_t>(mode & 0xFF));
  if ((mode & kFont8x8Bit) != 0 && bios::getEgaInformation().bl != kNoEgaAnswer) {
    bios::selectPage(0);
    bios::loadRom8x8Font(0);
    if (bda::rowsMinusOne() == kEga43RowsMinusOne) {
      const std::uint8_t egaInfo = bda::readByte(bda::kEgaInfo);
      bda::writeByte(bda::kEgaInfo, egaInfo | bda::kCursorEmulationOffBit);
      bios::setCursorShape(kEmulationOffCursorShape);
      bda::writeByte(bda::kEgaInfo, egaInfo);
    }
    pc::outw(pc::kCrtcIndexPort,
             static_cast<std::uint16_t>(kUnderlineRow << 8 | pc::kCrtcUnderline));
  }
  conInit();
}

// Scrolls the rows from the cursor row to the window's bottom down one line.
void conInsertLine() {
  ensureInit();
  conSyncCursor();
  bios::scrollDown(1, console.attribute, console.row, console.left, console.bottom, console.right);
}

void conDeleteLine() {
  ensureInit();
  conSyncCursor();
  bios::scrollUp(1, console.attribute, console.row, console.left, console.bottom, console.right);
}

void conClearEol() {
  ensureInit();
  conSyncCursor();
  bios::scrollUp(0, console.attribute, console.row, console.column, console.row, console.right);
}

// The screen's size is a console operation like the others: the first call initialises the
// console. conInit asks for the size itself, after it has marked the console initialised.
int conColumns() {
  ensureInit();
  return bda::columns();
}

// Without an EGA-class BIOS the screen has 25 rows; otherwise the BIOS keeps rows - 1 in 40:84h.
int conRows() {
  ensureInit();
  if (bios::getEgaInformation().bl == kNoEgaAnswer) return 25;
  return static_cast<std::uint8_t>(bda::rowsMinusOne() + 1);
}

pc::FarPtr conVideoPtr() {
  ensureInit();
  return console.video;
}
