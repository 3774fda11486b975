#include "picture/printer_dump.h"

#include <cstdint>
#include <initializer_list>

#include "ega/ega_pixels.h"
#include "platform/bios_printer.h"

namespace {

constexpr std::uint16_t kFirstPrinter = 0;
constexpr int kBandRows = 8;
constexpr int kMarginBlanks = 7;
constexpr std::uint8_t kEsc = 0x1B;

void send(std::uint8_t byte) { bios::printCharacter(kFirstPrinter, byte); }

void sendAll(std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) send(b);
}

// ESC "A" n sets the line spacing to n/72 inch; ESC "2" starts using it.
void setLineSpacing(std::uint8_t seventySeconds) {
  sendAll({kEsc, 'A', seventySeconds, kEsc, '2'});
}

// The graphics mode letter for a line of this many dots.
std::uint8_t graphicsModeLetter(int width) {
  if (width <= 438) return 'K';
  if (width <= 876) return 'L';
  return 'Z';
}

// Bit 7 - k of the column byte is set when the pixel in row band + k is black; rows below the
// screen print no dot.
std::uint8_t columnByte(int x, int band, int lastRow) {
  std::uint8_t byte = 0;
  for (int k = 0; k < kBandRows; ++k) {
    const int y = band + k;
    if (y <= lastRow &&
        egaGetPixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)) == 0)
      byte |= static_cast<std::uint8_t>(0x80 >> k);
  }
  return byte;
}

}  // namespace

void printerDump() {
  const int width = egaMaxX() + 1;
  const int lastRow = egaMaxY();
  const std::uint8_t mode = graphicsModeLetter(width);

  sendAll({'\r', '\n', '\n'});
  setLineSpacing(8);
  for (int band = 0; band < lastRow; band += kBandRows) {
    for (int i = 0; i < kMarginBlanks; ++i) send(' ');
    sendAll({kEsc, mode, static_cast<std::uint8_t>(width % 256),
             static_cast<std::uint8_t>(width / 256)});
    for (int x = 0; x < width; ++x) send(columnByte(x, band, lastRow));
    sendAll({'\r', '\n'});
  }
  setLineSpacing(12);
  sendAll({'\r', '\n', '\n'});
}
