// The web page's program (trolldyp.js, trolldyp-threads.js): the entry that web/page.js calls with
// the page's settings, in place of main.cpp's command line, which the page has no use for (and
// whose parser is most of the program's size). It boots the machine as main.cpp does and runs the
// program on the page's frontend.
//
// Arguments, each an option and its value, as the page gives them from its URL:
//   --threads N (1..1024), --keys SCRIPT, --adapter ega|vga|ega64|mono|cga, --rows 25|43|50,
//   --memory KB.
// A bad one gives one line on standard error (the browser's console) and exit code 2.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/common/exit_codes.h"
#include "frontend/common/key_script.h"
#include "frontend/web/warm_up.h"
#include "frontend/web/web_frontend.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace {

struct PageSettings {
  pc::MachineConfig machine;
  frontend::Options frontend;
};

std::optional<long> number(std::string_view text, long least, long most) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < least || value > most) return std::nullopt;
  return value;
}

// Reads the page's arguments; false with a message when one is bad.
bool readArguments(int argc, char** argv, PageSettings& settings, std::string& error) {
  settings.machine.threads = 1;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      error = std::string(option) + " needs a value";
      return false;
    }
    const std::string_view value = argv[i + 1];
    std::optional<long> n;
    if (option == "--threads" && (n = number(value, 1, 1024))) {
      settings.machine.threads = static_cast<unsigned>(*n);
    } else if (option == "--rows" && (n = number(value, 25, 50)) &&
               (*n == 25 || *n == 43 || *n == 50)) {
      settings.machine.startupRows = static_cast<int>(*n);
    } else if (option == "--memory" && (n = number(value, 0, 4194303))) {
      settings.machine.memoryKB = static_cast<std::uint32_t>(*n);
    } else if (option == "--adapter") {
      bool known = false;
      for (const pc::AdapterFacts& facts : pc::kAdapterFacts)
        if (value == facts.name) {
          settings.machine.adapter = facts.kind;
          known = true;
        }
      if (!known) {
        error = "--adapter " + std::string(value) + " is not ega, vga, ega64, mono or cga";
        return false;
      }
    } else if (option == "--keys") {
      auto tokens = frontend::parseKeyScript(value, error);
      if (!tokens) return false;
      settings.frontend.script = std::move(*tokens);
      settings.frontend.hasScript = true;
    } else {
      error = "the page's setting " + std::string(option) + " " + std::string(value) +
              " is not understood";
      return false;
    }
  }
  if (settings.machine.startupRows > pc::adapterFacts(settings.machine.adapter).maxStartupRows) {
    error = "--rows " + std::to_string(settings.machine.startupRows) +
            " needs another adapter (43: EGA or VGA, 50: VGA)";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PageSettings settings;
  std::string error;
  if (!readArguments(argc, argv, settings, error)) {
    std::fprintf(stderr, "trolldyp: %s\n", error.c_str());
    return exitcode::kUsage;
  }
  const std::unique_ptr<frontend::Frontend> shown =
      frontend::web::makeWebFrontend(settings.frontend);
  if (!shown->start(error)) {
    std::fprintf(stderr, "trolldyp: %s\n", error.c_str());
    return exitcode::kUsage;
  }

  // The worker threads that compute picture rows ahead, lent to the machine, kept from one
  // rendering pass to the next.
  RowPool rowPool;
  settings.machine.rowPool = &rowPool;
  pc::boot(settings.machine);
  // The kernels compiled and optimised by the browser while the program starts, before the first
  // picture's threads run them (frontend/web/warm_up.h).
  const frontend::web::KernelWarmUp warmUp(settings.machine.threads);
  pc::attachHost(shown.get());
  int code = 0;
  try {
    code = programMain();
  } catch (const pc::ExitRequest& request) {
    code = request.code;
  }
  code = pc::finish(code);
  pc::attachHost(nullptr);
  return code;
}
