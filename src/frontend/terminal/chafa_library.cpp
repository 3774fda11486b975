#include "frontend/terminal/chafa_library.h"

#include <cstdio>
#include <cstdlib>

namespace frontend::terminal {
namespace {

struct Loaded {
  bool tried = false;
  const ChafaLibrary* table = nullptr;
  std::string error;
};
Loaded loaded;

}  // namespace

bool loadChafa(std::string& error) {
  if (!loaded.tried) {
    loaded.tried = true;
#ifdef TROLLDYP_TERMINAL_GRAPHICS_MODULE
    loaded.table = loadModuleTable<ChafaLibrary>(
        kTerminalGraphicsModule, "trolldypTerminalGraphicsLibrary", kChafaStamp, loaded.error);
#else
    loaded.table = trolldypTerminalGraphicsLibrary();
#endif
  }
  error = loaded.error;
  return loaded.table != nullptr;
}

const ChafaLibrary& chafa() {
  // The frontend loads the table when it starts; a test of its parts alone, on their first call.
  if (!loaded.table) {
    std::string error;
    if (!loadChafa(error)) {
      std::fprintf(stderr, "trolldyp: %s\n", error.c_str());
      std::abort();
    }
  }
  return *loaded.table;
}

}  // namespace frontend::terminal
