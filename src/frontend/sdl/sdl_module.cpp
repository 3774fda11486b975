// The window's module, trolldyp-window.so: the table of SDL2's functions that the window calls
// (sdl_library.h). Built as a module of its own, the only file that links SDL2; in a build without
// modules, part of the executable.
#include "frontend/sdl/sdl_library.h"

#define TROLLDYP_SDL_ENTRY(name) &::SDL_##name,

extern "C" __attribute__((visibility("default"))) const frontend::sdl::SdlLibrary*
trolldypWindowLibrary() {
  static const frontend::sdl::SdlLibrary table{frontend::sdl::kSdlStamp,
                                               TROLLDYP_SDL_CALLS(TROLLDYP_SDL_ENTRY)};
  return &table;
}
