// The virtual printer on arbitrary streams: every escape sequence, parameter and graphics count
// cut short or out of range must end in dots on sheets and warnings, never in a read beyond the
// stream; the sheets must rasterise without a write beyond the raster.
#include <cstdint>
#include <cstdlib>

#include "tools/printer_stream.h"
#include "tools/sheet_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t glyph[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  const tools::Paper paper = size % 2 ? tools::paperLetter() : tools::paperA4();
  const tools::Printout printed =
      tools::printStream(data, size, paper, [](std::uint8_t c) { return c % 3 ? glyph : nullptr; });
  if (printed.sheets.empty() || printed.warnings.size() > 21) std::abort();
  // A byte strikes at most eight dots as graphics, 64 as a character.
  std::size_t dots = 0;
  for (const tools::Sheet& sheet : printed.sheets) {
    dots += sheet.dots.size();
    for (const tools::Dot& dot : sheet.dots)
      if (dot.x < 0 || dot.x >= paper.width || dot.y < 0 || dot.y >= paper.height) std::abort();
  }
  if (dots > 64 * size) std::abort();
  if (printed.sheets.size() <= 3)
    for (const tools::Sheet& sheet : printed.sheets) tools::rasteriseSheet(sheet, paper, 50);
  return 0;
}
