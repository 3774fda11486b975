#include "ega/ega_pixels.h"

#include "ega/ega_driver.h"
#include "ega/ega_registers.h"
#include "platform/memory.h"

// The drawing driver's one state record (ega_driver.h): colour, pages, viewport, palette shadow.
EgaDriverState egaDriver;

void egaDriverReset() { egaDriver = EgaDriverState{}; }
bool egaDriverAtStart() { return egaDriver == EgaDriverState{}; }

namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;
constexpr std::uint8_t kFunctionReplace = 0x00;
constexpr std::uint8_t kFunctionOr = 0x10;  // function bits 3..4 = 2, rotate count 0

// Byte offset of an absolute point within a page: y × 80 formed as y × 64 + y × 16.
std::uint16_t pixelOffset(std::uint16_t x, std::uint16_t y) {
  return static_cast<std::uint16_t>((y << 6) + (y << 4) + (x >> 3));
}

std::uint8_t pixelMask(std::uint16_t x) { return static_cast<std::uint8_t>(0x80 >> (x & 7)); }

// The shared plot core: the byte is ORed with the pixel's mask in one read-modify-write. The read
// loads the latches with all four planes; the bit mask keeps the seven other pixels from them and
// set/reset supplies the new one, so the byte written does not matter once a colour is set.
// Before that (set/reset disabled after the mode set) the written byte, with the pixel's bit set,
// reaches all four planes: colour 15, the initial egaColor.
void plotAbsolute(std::uint16_t x, std::uint16_t y) {
  const pc::FarPtr at{egaDriver.egaDrawSegment, pixelOffset(x, y)};
  const std::uint8_t mask = pixelMask(x);
  egaWriteGraphics(pc::kGcBitMask, mask);
  pc::writeByte(at, static_cast<std::uint8_t>(pc::readByte(at) | mask));
}

bool outsideViewport(std::uint16_t x, std::uint16_t y) {
  return x > egaDriver.egaViewport.limitX || y > egaDriver.egaViewport.limitY;
}

std::uint16_t viewportX(std::uint16_t x) {
  return static_cast<std::uint16_t>(egaDriver.egaViewport.originX + x);
}
std::uint16_t viewportY(std::uint16_t y) {
  return static_cast<std::uint16_t>(egaDriver.egaViewport.originY + y);
}

}  // namespace

std::uint16_t egaMaxX() { return kEgaMaxX; }
std::uint16_t egaMaxY() { return kEgaMaxY; }

void egaSetColor(std::uint8_t colour) {
  egaDriver.egaColor = colour & 0x0F;
  egaWriteGraphics(pc::kGcSetReset, egaDriver.egaColor);
  egaWriteGraphics(pc::kGcEnableSetReset, kAllPlanes);
}

void egaPlot(std::uint16_t x, std::uint16_t y) {
  const std::uint16_t absX = viewportX(x);
  const std::uint16_t absY = viewportY(y);
  if (outsideViewport(absX, absY)) return;
  plotAbsolute(absX, absY);
}

void egaPlotColor(std::uint16_t x, std::uint16_t y, std::uint8_t colour) {
  const std::uint8_t remembered = egaDriver.egaColor;
  egaSetColor(colour & 0x0F);
  egaPlot(x, y);
  egaSetColor(remembered);
}

void egaPlotScreen(std::uint16_t x, std::uint16_t y) {
  if (x > kEgaMaxX || y > kEgaMaxY) return;
  plotAbsolute(x, y);
}

std::uint8_t egaGetPixel(std::uint16_t x, std::uint16_t y) {
  const std::uint16_t absX = viewportX(x);
  const std::uint16_t absY = viewportY(y);
  if (outsideViewport(absX, absY)) return 0;
  const pc::FarPtr at{egaDriver.egaDrawSegment, pixelOffset(absX, absY)};
  const std::uint8_t mask = pixelMask(absX);
  std::uint8_t colour = 0;
  for (std::uint8_t plane = 0; plane < 4; ++plane) {
    egaWriteGraphics(pc::kGcReadMapSelect, plane);
    if ((pc::readByte(at) & mask) != 0) colour = static_cast<std::uint8_t>(colour | (1 << plane));
  }
  return colour;
}

void egaSetBitMask(std::uint8_t mask) { egaWriteGraphics(pc::kGcBitMask, mask); }

void egaSetMapMask(std::uint8_t mask) { egaWriteSequencer(pc::kSeqMapMask, mask); }

// Only the two meanings the register's value (value × 16) has with a rotate count of 0 are
// accepted; any other value would put stray bits into the register and is ignored.
void egaSetFunction(std::uint8_t value) {
  if (value > 1) return;
  egaWriteGraphics(pc::kGcDataRotate, value == 0 ? kFunctionReplace : kFunctionOr);
}
