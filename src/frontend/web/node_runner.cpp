// What the Node runner (main.cpp compiled to WebAssembly for Node, web/web.cmake's trolldyp_node)
// has in place of the terminal frontend and the tools, which need libraries the WebAssembly build
// goes without (chafa, terminfo, libpng, cairo, giflib): a terminal that never starts, so that
// --display terminal gives one line on standard error, and no subcommands, so that `trolldyp
// render ...` says so. (The window's stand-in is frontend/no_window, as in every build without
// the window.)

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "frontend/common/exit_codes.h"
#include "frontend/terminal/terminal_frontend.h"
#include "tools/tools.h"

namespace frontend::terminal {
namespace {

class NoTerminal : public Frontend {
 public:
  bool start(std::string& error) override {
    error =
        "no display can be opened: this build has neither the window nor the terminal; use "
        "--display none with --keys or --keys-file";
    return false;
  }
};

}  // namespace

std::unique_ptr<Frontend> makeTerminalFrontend(const Options&) {
  return std::make_unique<NoTerminal>();
}

}  // namespace frontend::terminal

namespace tools {

std::optional<int> runTool(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  for (const char* name : {"render", "convert", "info", "printout", "movie"}) {
    if (std::strcmp(argv[1], name) != 0) continue;
    std::fprintf(stderr, "trolldyp: the tools (trolldyp %s) are not in this build\n", name);
    return exitcode::kUsage;
  }
  return std::nullopt;
}

}  // namespace tools
