// The cairo functions that the printout tool's PDF output calls, as one table of function
// pointers, so that only a printout to PDF loads cairo and its libraries (fontconfig, freetype,
// pixman, X11's): the table comes from the module trolldyp-pdf.so (cairo_module.cpp, which alone
// links cairo), loaded when a PDF is written (frontend/common/modules.h); a build without modules
// fills it in the executable.
//
// The PDF output calls cairo_fill(...) as cairo().fill(...); a call it starts to use gets its line
// in TROLLDYP_CAIRO_CALLS.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "frontend/common/modules.h"

// Each cairo function of the table, X(name) for cairo_name.
#define TROLLDYP_CAIRO_CALLS(X)    \
  X(arc)                           \
  X(create)                        \
  X(destroy)                       \
  X(fill)                          \
  X(new_sub_path)                  \
  X(pdf_surface_create_for_stream) \
  X(scale)                         \
  X(set_source_rgb)                \
  X(show_page)                     \
  X(status_to_string)              \
  X(surface_destroy)               \
  X(surface_finish)                \
  X(surface_status)

namespace tools {

#define TROLLDYP_CAIRO_MEMBER(name) decltype(&::cairo_##name) name;
#define TROLLDYP_CAIRO_NAME(name) #name ","

struct CairoLibrary {
  frontend::ModuleStamp stamp;
  TROLLDYP_CAIRO_CALLS(TROLLDYP_CAIRO_MEMBER)
};

inline constexpr frontend::ModuleStamp kCairoStamp{
    frontend::moduleCallsHash(TROLLDYP_CAIRO_CALLS(TROLLDYP_CAIRO_NAME)), sizeof(CairoLibrary)};

#undef TROLLDYP_CAIRO_MEMBER
#undef TROLLDYP_CAIRO_NAME

inline constexpr const char* kPdfModule = "trolldyp-pdf.so";

// The table, loaded on the first call (later calls give the first answer); nullptr with a
// one-line message when the module cannot be had.
const CairoLibrary* loadCairo(std::string& error);

}  // namespace tools

// The module's one exported function (cairo_module.cpp).
extern "C" const tools::CairoLibrary* trolldypPdfLibrary();
