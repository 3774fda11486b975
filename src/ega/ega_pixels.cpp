#include "ega/ega_pixels.h"

#include "ega/ega_driver.h"
#include "ega/ega_registers.h"
#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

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

namespace {

constexpr std::uint32_t kWindowStart = std::uint32_t(pc::kGraphicsSegment) << 4;
constexpr std::uint32_t kEachPlane = 0x01010101u;

// A colour or plane mask (bit p for plane p) as a word of the four planes' bytes, plane p in
// byte p, FFh where the bit is set: the form the adapter's write path works in.
std::uint32_t planeWord(std::uint8_t bits) {
  std::uint32_t word = 0;
  for (int p = 0; p < 4; ++p)
    if ((bits >> p) & 1) word |= 0xFFu << (8 * p);
  return word;
}

template <pc::GcFunction kFunction>
std::uint32_t combine(std::uint32_t data, std::uint32_t latches) {
  if constexpr (kFunction == pc::GcFunction::And) return data & latches;
  if constexpr (kFunction == pc::GcFunction::Or) return data | latches;
  if constexpr (kFunction == pc::GcFunction::Xor) return data ^ latches;
  return data;
}

// One point by the plot's own register write, read and write, on the adapter directly.
void plotInWindow(pc::EgaAdapter& adapter, std::uint32_t linear, std::uint8_t mask) {
  // OUT 3CEh, 8 and OUT 3CFh, mask; then the read and the write of the byte.
  adapter.graphics.index = pc::kGcBitMask;
  adapter.graphics.bitMask = mask;
  const auto offset = static_cast<std::uint16_t>(linear - kWindowStart);
  const std::uint8_t read = pc::ega::cpuRead(adapter, offset);
  pc::ega::cpuWrite(adapter, offset, static_cast<std::uint8_t>(read | mask));
}

// The points of whole bytes from `x` (a multiple of 8) to the row's end, once every write comes
// from set/reset alone (write mode 0, set/reset enabled for every plane): then a plot makes its
// pixel's bit in every plane the map mask lets through the function of the set/reset colour's
// bit and the bit read just before, and leaves the other bits as read. The eight plots of a byte
// are worked out on one word of its four planes, and the planes written once; the latches end
// as the last read loaded them and the bit mask as the last plot set it.
template <pc::GcFunction kFunction>
void plotBytes(pc::EgaAdapter& adapter, std::uint32_t rowStart, int x, const std::uint8_t* colours,
               int& lastColour) {
  const std::uint32_t kept = ~planeWord(adapter.sequencer.mapMask & 0x0F);
  std::uint32_t colourWord = planeWord(adapter.graphics.setReset & 0x0F);
  std::uint32_t latches = 0;
  for (; x <= kEgaMaxX; x += 8) {
    const auto offset = static_cast<std::uint16_t>(rowStart + (x >> 3) - kWindowStart);
    std::uint32_t word = 0;
    for (int p = 0; p < 4; ++p) word |= std::uint32_t(adapter.planes[p][offset]) << (8 * p);
    for (int i = 0; i < 8; ++i) {
      const int colour = colours[x + i];
      if (colour != lastColour) {
        egaSetColor(static_cast<std::uint8_t>(colour));
        lastColour = colour;
        colourWord = planeWord(adapter.graphics.setReset & 0x0F);
      }
      const std::uint32_t mask = (0x80u >> i) * kEachPlane;
      latches = word;
      const std::uint32_t written =
          (combine<kFunction>(colourWord, latches) & mask) | (latches & ~mask);
      word = (written & ~kept) | (latches & kept);
    }
    for (int p = 0; p < 4; ++p)
      adapter.planes[p][offset] = static_cast<std::uint8_t>(word >> (8 * p));
  }
  for (int p = 0; p < 4; ++p) adapter.latches[p] = static_cast<std::uint8_t>(latches >> (8 * p));
  adapter.graphics.index = pc::kGcBitMask;
  adapter.graphics.bitMask = pixelMask(kEgaMaxX);
}

}  // namespace

void egaPlotScreenRow(std::uint16_t y, const std::uint8_t* colours, int& lastColour) {
  if (y > kEgaMaxY) return;
  pc::EgaAdapter& adapter = pc::machine().ega;
  const std::uint32_t rowStart = pc::FarPtr{egaDriver.egaDrawSegment, pixelOffset(0, y)}.linear();
  // A page outside the adapter's window takes the services' way, point by point.
  const bool inWindow =
      rowStart >= kWindowStart && rowStart + (kEgaMaxX + 1) / 8 <= kWindowStart + pc::kPlaneSize;
  int x = 0;
  for (; x <= kEgaMaxX; ++x) {
    const pc::GraphicsController& gc = adapter.graphics;
    if (inWindow && x % 8 == 0 && gc.writeMode() == 0 && (gc.enableSetReset & 0x0F) == 0x0F) break;
    const int colour = colours[x];
    if (colour != lastColour) {
      egaSetColor(static_cast<std::uint8_t>(colour));
      lastColour = colour;
    }
    if (inWindow) {
      plotInWindow(adapter, rowStart + (x >> 3), pixelMask(static_cast<std::uint16_t>(x)));
    } else {
      plotAbsolute(static_cast<std::uint16_t>(x), y);
    }
  }
  if (x > kEgaMaxX) return;
  switch (adapter.graphics.function()) {
    case pc::GcFunction::Replace:
      plotBytes<pc::GcFunction::Replace>(adapter, rowStart, x, colours, lastColour);
      break;
    case pc::GcFunction::And:
      plotBytes<pc::GcFunction::And>(adapter, rowStart, x, colours, lastColour);
      break;
    case pc::GcFunction::Or:
      plotBytes<pc::GcFunction::Or>(adapter, rowStart, x, colours, lastColour);
      break;
    case pc::GcFunction::Xor:
      plotBytes<pc::GcFunction::Xor>(adapter, rowStart, x, colours, lastColour);
      break;
  }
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
