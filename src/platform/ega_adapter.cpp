// The EGA adapter's CPU read and write paths over its four planes.
//
// The four planes' bytes at one offset are handled together as one 32-bit word, plane p in byte p,
// so the set/reset expansion, the logical function and the bit mask each cost one operation.
#include "platform/ega_adapter.h"

namespace pc::ega {
namespace {

constexpr std::uint32_t kEachPlane = 0x01010101u;

// A 4-bit plane mask turned into a word with FFh in the byte of every plane whose bit is set.
constexpr std::uint32_t expandPlanes(std::uint8_t bits) {
  std::uint32_t word = 0;
  for (int p = 0; p < 4; ++p)
    if ((bits >> p) & 1) word |= 0xFFu << (8 * p);
  return word;
}

constexpr std::array<std::uint32_t, 16> kExpanded = [] {
  std::array<std::uint32_t, 16> table{};
  for (std::uint8_t bits = 0; bits < 16; ++bits) table[bits] = expandPlanes(bits);
  return table;
}();

// The latches as one word, plane p in byte p whatever the host's byte order (on a little-endian
// host the compiler makes this one load).
std::uint32_t latchWord(const EgaAdapter& adapter) {
  std::uint32_t word = 0;
  for (int p = 0; p < 4; ++p) word |= std::uint32_t{adapter.latches[p]} << (8 * p);
  return word;
}

std::uint8_t rotateRight(std::uint8_t value, std::uint8_t count) {
  if (count == 0) return value;
  return static_cast<std::uint8_t>((value >> count) | (value << (8 - count)));
}

std::uint32_t applyFunction(GcFunction function, std::uint32_t data, std::uint32_t latches) {
  switch (function) {
    case GcFunction::Replace: return data;
    case GcFunction::And: return data & latches;
    case GcFunction::Or: return data | latches;
    case GcFunction::Xor: return data ^ latches;
  }
  return data;
}

void storePlanes(EgaAdapter& adapter, std::uint16_t offset, std::uint32_t word) {
  const std::uint8_t mapMask = adapter.sequencer.mapMask;
  for (int p = 0; p < 4; ++p)
    if ((mapMask >> p) & 1) adapter.planes[p][offset] = static_cast<std::uint8_t>(word >> (8 * p));
}

}  // namespace

std::uint8_t cpuRead(EgaAdapter& adapter, std::uint16_t offset) {
  for (int p = 0; p < 4; ++p) adapter.latches[p] = adapter.planes[p][offset];
  const GraphicsController& gc = adapter.graphics;
  if (gc.readMode() == 0) return adapter.latches[gc.readMapSelect & 0x03];
  // Read mode 1: a bit is set where the pixel's colour equals the colour compare register in
  // every plane that colour don't care includes.
  const std::uint32_t care = kExpanded[gc.colourDontCare & 0x0F];
  const std::uint32_t differs = (latchWord(adapter) ^ kExpanded[gc.colourCompare & 0x0F]) & care;
  const auto anyPlane =
      static_cast<std::uint8_t>(differs | differs >> 8 | differs >> 16 | differs >> 24);
  return static_cast<std::uint8_t>(~anyPlane);
}

void cpuWrite(EgaAdapter& adapter, std::uint16_t offset, std::uint8_t value) {
  const GraphicsController& gc = adapter.graphics;
  const std::uint32_t latches = latchWord(adapter);
  std::uint32_t data;
  switch (gc.writeMode()) {
    case 0: {
      const std::uint32_t rotated = rotateRight(value, gc.rotateCount()) * kEachPlane;
      const std::uint32_t fromSetReset = kExpanded[gc.enableSetReset & 0x0F];
      data = (kExpanded[gc.setReset & 0x0F] & fromSetReset) | (rotated & ~fromSetReset);
      break;
    }
    case 1:
      // The latches go back unchanged: no function, no bit mask.
      storePlanes(adapter, offset, latches);
      return;
    case 2: data = kExpanded[value & 0x0F]; break;
    default: return;  // the EGA has no write mode 3: the write is lost
  }
  data = applyFunction(gc.function(), data, latches);
  const std::uint32_t mask = gc.bitMask * kEachPlane;
  storePlanes(adapter, offset, (data & mask) | (latches & ~mask));
}

std::uint8_t pixelAt(const EgaAdapter& adapter, std::uint16_t start, int x, int y) {
  if (x < 0 || x >= 640 || y < 0) return 0;
  const auto offset = static_cast<std::uint16_t>(start + std::uint32_t(y) * 80 + (x >> 3));
  const int shift = 7 - (x & 7);
  std::uint8_t colour = 0;
  for (int p = 0; p < 4; ++p)
    colour |= static_cast<std::uint8_t>(((adapter.planes[p][offset] >> shift) & 1) << p);
  return colour;
}

void resetRegisters(EgaAdapter& adapter) {
  adapter.sequencer = Sequencer{};
  adapter.graphics = GraphicsController{};
}

}  // namespace pc::ega
