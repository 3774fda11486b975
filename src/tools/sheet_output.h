// The printed sheets as files: grey-scale PNG files at a resolution (one file a sheet: OUT.png for
// a single sheet, else OUT-1.png, OUT-2.png, ... zero-padded to the digits of the last number, so
// that the names sort in sheet order: OUT-01.png .. OUT-12.png) or one PDF with a page a sheet and
// every dot a filled circle. Each file is written under a temporary name, and all of them take
// their names only when every one is complete.
#pragma once

#include <string>
#include <vector>

#include "tools/printer_stream.h"

namespace tools {

// The file of sheet n (1-based) of `count`: the path itself when there is one sheet, else "-n"
// before the extension, n with as many digits as `count` (leading zeros).
std::string sheetPath(const std::string& path, int n, int count);

// Throw ToolFailure when a file cannot be written.
void writeSheetsPng(const std::vector<Sheet>& sheets, const Paper& paper, int dpi,
                    const std::string& path);
void writeSheetsPdf(const std::vector<Sheet>& sheets, const Paper& paper, const std::string& path);

// One sheet as grey levels (255 white, 0 black), `width` × `height` pixels at dpi, row by row.
struct SheetRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> grey;
};
SheetRaster rasteriseSheet(const Sheet& sheet, const Paper& paper, int dpi);

}  // namespace tools
