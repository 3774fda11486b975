// The PDF module, trolldyp-pdf.so: the table of cairo's functions that the printout tool's PDF
// output calls (cairo_library.h). Built as a module of its own, the only file that links cairo; in
// a build without modules, part of the executable.
#include "tools/cairo_library.h"

#define TROLLDYP_CAIRO_ENTRY(name) &::cairo_##name,

extern "C" __attribute__((visibility("default"))) const tools::CairoLibrary* trolldypPdfLibrary() {
  static const tools::CairoLibrary table{tools::kCairoStamp,
                                         TROLLDYP_CAIRO_CALLS(TROLLDYP_CAIRO_ENTRY)};
  return &table;
}
