#include "frontend/sdl/sdl_library.h"

#include <cstdio>
#include <cstdlib>

namespace frontend::sdl {
namespace {

struct Loaded {
  bool tried = false;
  const SdlLibrary* table = nullptr;
  std::string error;
};
Loaded loaded;

}  // namespace

bool loadSdl(std::string& error) {
  if (!loaded.tried) {
    loaded.tried = true;
#ifdef TROLLDYP_WINDOW_MODULE
    loaded.table = loadModuleTable<SdlLibrary>(kWindowModule, "trolldypWindowLibrary", kSdlStamp,
                                               loaded.error);
#else
    loaded.table = trolldypWindowLibrary();
#endif
  }
  error = loaded.error;
  return loaded.table != nullptr;
}

const SdlLibrary& sdl2() {
  // The frontend loads the table when it starts; a test of its parts alone, on their first call.
  if (!loaded.table) {
    std::string error;
    if (!loadSdl(error)) {
      std::fprintf(stderr, "trolldyp: %s\n", error.c_str());
      std::abort();
    }
  }
  return *loaded.table;
}

}  // namespace frontend::sdl
