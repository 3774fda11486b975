/*
 * Fetches the table of cairo functions on the first call and gives every later caller the same
 * outcome, pointer and message alike.
 */
#include "tools/cairo_library.h"

namespace tools {
namespace {

struct Loaded {
  bool tried = false;
  const CairoLibrary* table = nullptr;
  std::string error;
};
Loaded loaded;

}  // namespace

const CairoLibrary* loadCairo(std::string& error) {
  if (!loaded.tried) {
    // Set before the attempt, so a failed load is not tried again.
    loaded.tried = true;
#ifdef TROLLDYP_PDF_MODULE
    loaded.table = frontend::loadModuleTable<CairoLibrary>(kPdfModule, "trolldypPdfLibrary",
                                                           kCairoStamp, loaded.error);
#else
    loaded.table = trolldypPdfLibrary();
#endif
  }
  error = loaded.error;
  return loaded.table;
}

}  // namespace tools
