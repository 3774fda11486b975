// The terminal graphics' module, trolldyp-terminal-graphics.so: the table of libchafa's and GLib's
// functions that the terminal's picture calls (chafa_library.h). Built as a module of its own, the
// only file that links libchafa; in a build without modules, part of the executable.
#include "frontend/terminal/chafa_library.h"

#define TROLLDYP_CHAFA_ENTRY(member, function) &::function,

extern "C" __attribute__((visibility("default"))) const frontend::terminal::ChafaLibrary*
trolldypTerminalGraphicsLibrary() {
  static const frontend::terminal::ChafaLibrary table{frontend::terminal::kChafaStamp,
                                                      TROLLDYP_CHAFA_CALLS(TROLLDYP_CHAFA_ENTRY)};
  return &table;
}
