// trolldyp: reads the command line, sets up the virtual PC and the frontend that shows it, then
// runs the program on it.
//
// Bad options, values and key scripts give one line on standard error and exit code 2, before
// anything runs. The exit code is otherwise the program's own, or 3 when a headless run's key
// script is used up while the program waits for a key.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "frontend/common/exit_codes.h"
#include "frontend/common/key_script.h"
#include "frontend/frontend.h"
#include "frontend/headless/headless_frontend.h"
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/terminal/terminal_frontend.h"
#include "host/desktop_folder.h"
#include "manual/help_text.h"
#include "manual/manual.h"
#include "manual/marked_text.h"
#include "numeric/extended.h"
#include "picture/kernel_choice.h"
#include "picture/row_engine.h"
#include "platform/diagnostics.h"
#include "platform/machine.h"
#include "shell/program.h"
#include "tools/tools.h"
#include "tools/usage_message.h"

namespace {

constexpr std::size_t kMaxScriptFileBytes = 16u << 20;

struct Settings {
  pc::MachineConfig machine;
  frontend::Options frontend;
  bool desktop = false;  // started from the desktop entry: work in the pictures folder's TROLLDYP
};

void printError(const std::string& message) {
  std::string line = message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::fprintf(stderr, "trolldyp: %s\n", line.c_str());
}

std::optional<std::string> readScriptFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the key script file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, std::size_t(in.gcount()));
    if (text.size() > kMaxScriptFileBytes) {
      error = "the key script file " + path + " is larger than 16 MiB";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "cannot read the key script file " + path;
    return std::nullopt;
  }
  return text;
}

pc::AdapterKind adapterKind(const std::string& name) {
  for (const pc::AdapterFacts& facts : pc::kAdapterFacts)
    if (name == facts.name) return facts.kind;
  return pc::AdapterKind::Ega;
}

frontend::Display displayKind(const std::string& name) {
  if (name == "sdl") return frontend::Display::Sdl;
  if (name == "none") return frontend::Display::None;
  if (name == "terminal") return frontend::Display::Terminal;
  return frontend::Display::Auto;
}

// An option of the command line with its row of the manual, which gives its help and the choices
// it takes.
template <typename T>
CLI::Option* addOption(CLI::App& app, const char* name, T& variable) {
  const manual::Option& row = manual::option(name);
  CLI::Option* option = app.add_option(name, variable, manual::plainText(row.help));
  if (const std::vector<std::string> choices = manual::choices(row); !choices.empty())
    option->check(CLI::IsMember(choices));
  return option;
}

// Reads the command line into `settings`. Returns the exit code when the run ends here (help,
// version, or a fault already reported), nothing when the program is to run.
std::optional<int> parseCommandLine(int argc, char** argv, Settings& settings) {
  CLI::App app{manual::kSummary, "trolldyp"};
  app.set_help_flag("-h,--help", manual::plainText(manual::option("--help").help));
  // The second line names the escape-time kernel this processor computes pictures with, the third
  // the extended arithmetic of this build (the x87 unit, or its software equal).
  app.set_version_flag("--version",
                       std::string("trolldyp ") + TROLLDYP_VERSION + "\nkernel " +
                           kernelName(kernelSettings().kind) + ", cycle detection " +
                           (kernelSettings().cycles ? "on" : "off") + "\narithmetic " +
                           numeric::kExtArithmetic,
                       manual::plainText(manual::option("--version").help));

  std::string display = "auto";
  std::string keys;
  std::string keysFile;
  std::string adapter = "ega";
  int rows = 25;
  std::int64_t memoryKB = 600;
  std::string printer = "LPT1.PRN";
  const unsigned cores = std::thread::hardware_concurrency();
  unsigned threads = cores > 0 ? cores : 1;
  int scale = 2;
  std::string aspect = "4:3";

  addOption(app, "--display", display);
  CLI::Option* keysOption = addOption(app, "--keys", keys);
  CLI::Option* keysFileOption = addOption(app, "--keys-file", keysFile);
  keysOption->excludes(keysFileOption);
  addOption(app, "--adapter", adapter);
  addOption(app, "--rows", rows);
  addOption(app, "--memory", memoryKB)
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{0xFFFFFFFF}));
  addOption(app, "--printer", printer);
  addOption(app, "--threads", threads)->check(CLI::Range(1u, 1024u));
  addOption(app, "--scale", scale)->check(CLI::Range(1, 16));
  addOption(app, "--aspect", aspect);
  app.add_flag("--desktop", settings.desktop, manual::plainText(manual::option("--desktop").help));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(manual::helpPage().c_str(), stdout);
    return exitcode::kDone;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return exitcode::kDone;
  } catch (const CLI::ParseError& e) {
    printError(tools::usageMessage(app, e));
    return exitcode::kUsage;
  }

  const pc::AdapterKind kind = adapterKind(adapter);
  const int maxRows = pc::adapterFacts(kind).maxStartupRows;
  if (rows == 43 && maxRows < 43) {
    printError("--rows 43 needs an EGA or VGA adapter (--adapter ega, vga, ega64 or mono)");
    return exitcode::kUsage;
  }
  if (rows == 50 && maxRows < 50) {
    printError("--rows 50 needs a VGA adapter (--adapter vga)");
    return exitcode::kUsage;
  }

  frontend::Options& options = settings.frontend;
  options.display = displayKind(display);
  options.scale = scale;
  options.aspect = aspect == "square" ? frontend::Aspect::Square : frontend::Aspect::FourThree;
  options.hasScript = keysOption->count() > 0 || keysFileOption->count() > 0;
  if (options.display == frontend::Display::None && !options.hasScript) {
    printError("--display none needs a key script (--keys or --keys-file)");
    return exitcode::kUsage;
  }
  if (options.hasScript) {
    std::string error;
    std::optional<std::string> text = keys;
    if (keysFileOption->count() > 0) text = readScriptFile(keysFile, error);
    auto tokens = text ? frontend::parseKeyScript(*text, error) : std::nullopt;
    if (!tokens) {
      printError(error);
      return exitcode::kUsage;
    }
    options.script = std::move(*tokens);
  }

  settings.machine.adapter = kind;
  settings.machine.startupRows = rows;
  settings.machine.memoryKB = static_cast<std::uint32_t>(memoryKB);
  settings.machine.printerPath = printer;
  settings.machine.threads = threads;
  return std::nullopt;
}

// The frontend the options ask for, started; or nothing with a one-line message. This is the one
// place that knows which frontends exist.
std::unique_ptr<frontend::Frontend> openFrontend(const frontend::Options& options,
                                                 std::string& error) {
  std::unique_ptr<frontend::Frontend> chosen;
  switch (options.display) {
    case frontend::Display::None:
      chosen = std::make_unique<headless::HeadlessFrontend>(options.script);
      break;
    case frontend::Display::Sdl: chosen = frontend::sdl::makeSdlFrontend(options); break;
    case frontend::Display::Terminal:
      chosen = frontend::terminal::makeTerminalFrontend(options);
      break;
    case frontend::Display::Auto: {
      chosen = frontend::sdl::makeSdlFrontend(options);
      if (chosen->start(error)) return chosen;
      if (!chosen->lacksDisplay()) return nullptr;
      const std::string why = error;
      chosen.reset();
      // Without a display, the terminal the program was started in.
      if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        chosen = frontend::terminal::makeTerminalFrontend(options);
        break;
      }
      error = "no display can be opened (" + why +
              "), and --display terminal needs standard input and output to be a terminal; "
              "use --display none with --keys or --keys-file";
      return nullptr;
    }
  }
  if (!chosen->start(error)) return nullptr;
  return chosen;
}

// Where the final text screen's lines go when the run ends: standard output where nobody saw the
// screen, so that a pipe or a headless run keeps the last screen (a fatal message included), and
// after the program's start-up failure, whose message would otherwise go with the window or the
// terminal's alternate screen; nowhere when a window or the terminal showed the screen and
// standard output is a terminal (the shell is not filled with the status screen's lines).
std::FILE* finalScreenOutput(const frontend::Options& options, int code) {
  if (!isatty(STDOUT_FILENO) || options.display == frontend::Display::None ||
      code == exitcode::kStartupFailure)
    return stdout;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // The log's settings read from the environment now, so that a note about them comes before a
  // frontend takes the screen.
  pc::loggedParts();

  // `trolldyp render | convert | info | printout | movie ...`: a tool, with a command line of its
  // own.
  if (const std::optional<int> code = tools::runTool(argc, argv)) return *code;

  Settings settings;
  if (const std::optional<int> code = parseCommandLine(argc, argv, settings)) return *code;

  // The worker threads that compute picture rows ahead, lent to the machine and kept from one
  // rendering pass to the next: the process's pool, whose threads end with the process.
  settings.machine.rowPool = &RowPool::forProcess();

  std::string error;
  if (settings.desktop) {
    settings.machine.drive = host::openWorkingFolder(host::desktopFolder(), error);
    if (!settings.machine.drive) printError(error + "; working in the current directory");
  }
  std::unique_ptr<frontend::Frontend> shown = openFrontend(settings.frontend, error);
  if (!shown) {
    printError(error);
    return exitcode::kUsage;
  }

  pc::boot(settings.machine);
  pc::attachHost(shown.get());
  int code = 0;
  try {
    code = programMain();
  } catch (const pc::ExitRequest& request) {
    code = request.code;
  }
  code = pc::finish(code, finalScreenOutput(settings.frontend, code));
  pc::attachHost(nullptr);
  return code;
}
