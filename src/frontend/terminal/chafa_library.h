// The libchafa (and GLib) functions that the terminal's picture calls, as one table of function
// pointers, so that only a terminal run loads libchafa and GLib: the table comes from the terminal
// graphics' module trolldyp-terminal-graphics.so (chafa_module.cpp, which alone links libchafa),
// loaded when the terminal frontend starts (frontend/common/modules.h); a build without modules
// fills it in the executable.
//
// The picture calls chafa_canvas_new(...) as chafa().canvas_new(...), g_strfreev(...) as
// chafa().strfreev(...); a call it starts to use gets its line in TROLLDYP_CHAFA_CALLS.
#pragma once

#include <chafa.h>

#include <string>

#include "frontend/common/modules.h"

// Each function of the table, X(member, function).
#define TROLLDYP_CHAFA_CALLS(X)                                             \
  X(canvas_config_new, chafa_canvas_config_new)                             \
  X(canvas_config_set_canvas_mode, chafa_canvas_config_set_canvas_mode)     \
  X(canvas_config_set_cell_geometry, chafa_canvas_config_set_cell_geometry) \
  X(canvas_config_set_dither_mode, chafa_canvas_config_set_dither_mode)     \
  X(canvas_config_set_geometry, chafa_canvas_config_set_geometry)           \
  X(canvas_config_set_pixel_mode, chafa_canvas_config_set_pixel_mode)       \
  X(canvas_config_set_symbol_map, chafa_canvas_config_set_symbol_map)       \
  X(canvas_config_unref, chafa_canvas_config_unref)                         \
  X(canvas_draw_all_pixels, chafa_canvas_draw_all_pixels)                   \
  X(canvas_new, chafa_canvas_new)                                           \
  X(canvas_print, chafa_canvas_print)                                       \
  X(canvas_unref, chafa_canvas_unref)                                       \
  X(symbol_map_add_by_tags, chafa_symbol_map_add_by_tags)                   \
  X(symbol_map_new, chafa_symbol_map_new)                                   \
  X(symbol_map_remove_by_tags, chafa_symbol_map_remove_by_tags)             \
  X(symbol_map_unref, chafa_symbol_map_unref)                               \
  X(term_db_detect, chafa_term_db_detect)                                   \
  X(term_db_get_default, chafa_term_db_get_default)                         \
  X(term_db_get_fallback_info, chafa_term_db_get_fallback_info)             \
  X(term_info_have_seq, chafa_term_info_have_seq)                           \
  X(term_info_supplement, chafa_term_info_supplement)                       \
  X(term_info_unref, chafa_term_info_unref)                                 \
  X(get_environ, g_get_environ)                                             \
  X(strfreev, g_strfreev)                                                   \
  X(string_free, g_string_free)

namespace frontend::terminal {

#define TROLLDYP_CHAFA_MEMBER(member, function) decltype(&::function) member;
#define TROLLDYP_CHAFA_NAME(member, function) #function ","

struct ChafaLibrary {
  ModuleStamp stamp;
  TROLLDYP_CHAFA_CALLS(TROLLDYP_CHAFA_MEMBER)
};

inline constexpr ModuleStamp kChafaStamp{moduleCallsHash(TROLLDYP_CHAFA_CALLS(TROLLDYP_CHAFA_NAME)),
                                         sizeof(ChafaLibrary)};

#undef TROLLDYP_CHAFA_MEMBER
#undef TROLLDYP_CHAFA_NAME

inline constexpr const char* kTerminalGraphicsModule = "trolldyp-terminal-graphics.so";

// Loads the table on the first call (later calls give the first answer); false with a one-line
// message when the module cannot be had.
bool loadChafa(std::string& error);

// The table, loaded on the first call if need be (the terminal loads it when it starts).
const ChafaLibrary& chafa();

}  // namespace frontend::terminal

// The module's one exported function (chafa_module.cpp).
extern "C" const frontend::terminal::ChafaLibrary* trolldypTerminalGraphicsLibrary();
