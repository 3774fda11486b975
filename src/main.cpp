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

#include <unistd.h>

#include "frontend/common/exit_codes.h"
#include "frontend/common/key_script.h"
#include "frontend/frontend.h"
#include "frontend/headless/headless_frontend.h"
#include "host/desktop_folder.h"
#include "numeric/extended.h"
#include "picture/kernel_choice.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "shell/program.h"

// The WebAssembly build for Node (TROLLDYP_WEB) runs key scripts only: it has neither the window
// nor the terminal, and no tools. (The web page's program has an entry of its own,
// frontend/web/web_main.cpp.)
#ifndef TROLLDYP_WEB
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/terminal/terminal_frontend.h"
#include "tools/tools.h"
#endif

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

#ifdef TROLLDYP_WEB
const std::vector<std::string> kDisplays = {"none"};
#else
const std::vector<std::string> kDisplays = {"auto", "sdl", "terminal", "none"};
#endif

frontend::Display displayKind(const std::string& name) {
  if (name == "sdl") return frontend::Display::Sdl;
  if (name == "none") return frontend::Display::None;
  if (name == "terminal") return frontend::Display::Terminal;
  return frontend::Display::Auto;
}

// Reads the command line into `settings`. Returns the exit code when the run ends here (help,
// version, or a fault already reported), nothing when the program is to run.
std::optional<int> parseCommandLine(int argc, char** argv, Settings& settings) {
  CLI::App app{"TROLLDYP, the Mandelbrot explorer, on a virtual PC with an EGA adapter.",
               "trolldyp"};
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.footer(
      "Key script: characters type themselves; {Enter} {Esc} {F1} {Ctrl-A} {Alt-X} {key HHHH} ... "
      "are named\n"
      "keys; {poll N}, {ScrollLock}, {snap FILE.png} and {dump FILE.json} are actions.\n"
      "Mouse (window, and terminals that report it): in the zoom window a click or drag moves the\n"
      "rectangle's centre, the wheel makes it smaller (away) or larger (towards you) by 5 steps a "
      "notch,\n"
      "a double click zooms, a right click leaves; in the menu and the file list a click chooses, "
      "a double\n"
      "click loads, the wheel moves the highlight.\n"
      "Tools: trolldyp render | convert | info | printout ... (each with --help).\n"
      "Terminal (--display terminal): F12 toggles Scroll Lock, Ctrl+Left/Right/Down are the zoom\n"
      "window's large moves (Ctrl+Up too), Ctrl-L redraws; Ctrl-C and Ctrl-Z are the PC's keys.\n"
      "Exit codes: the program's own (0 after quitting, 255 after a start-up failure), 2 for a bad "
      "option\n"
      "or key script, 3 when a --display none run's key script is used up while the program "
      "waits,\n128 + the signal after a signal ended a terminal run.");
  // The second line names the escape-time kernel this processor computes pictures with, the third
  // the extended arithmetic of this build (the x87 unit, or its software equal).
  app.set_version_flag("--version",
                       std::string("trolldyp ") + TROLLDYP_VERSION + "\nkernel " +
                           kernelName(kernelSettings().kind) + ", cycle detection " +
                           (kernelSettings().cycles ? "on" : "off") + "\narithmetic " +
                           numeric::kExtArithmetic,
                       "Print the version, the escape-time kernel and the arithmetic, and exit");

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

  app.add_option("--display", display,
                 "sdl: a window; terminal: this terminal; none: no screen (needs a key script); "
                 "auto: sdl when a display can be opened, else terminal when standard input and "
                 "output are terminals")
      ->check(CLI::IsMember(kDisplays))
      ->capture_default_str();
  CLI::Option* keysOption =
      app.add_option("--keys", keys, "Key script typed before any key of the window");
  CLI::Option* keysFileOption =
      app.add_option("--keys-file", keysFile, "File holding a key script");
  keysOption->excludes(keysFileOption);
  app.add_option(
         "--adapter", adapter,
         "ega (256 KB, colour), vga, ega64 (64 KB), mono (monochrome, mode 7), cga (no EGA BIOS)")
      ->check(CLI::IsMember({"ega", "vga", "ega64", "mono", "cga"}))
      ->capture_default_str();
  app.add_option("--rows", rows,
                 "Rows of the start-up text mode (43 needs EGA or VGA, 50 needs VGA)")
      ->check(CLI::IsMember({25, 43, 50}))
      ->capture_default_str();
  app.add_option("--memory", memoryKB, "Kilobytes of memory the program may obtain")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{0xFFFFFFFF}))
      ->capture_default_str();
  app.add_option("--printer", printer, "File that the printer's bytes are appended to")
      ->capture_default_str();
  app.add_option(
         "--threads", threads,
         "Threads that compute picture rows ahead (1: one thread, as on the original machine)")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
  app.add_option("--scale", scale, "Window scale factor")
      ->check(CLI::Range(1, 16))
      ->capture_default_str();
  app.add_option("--aspect", aspect, "4:3: the proportions of the monitor; square: raw pixels")
      ->check(CLI::IsMember({"4:3", "square"}))
      ->capture_default_str();
  app.add_flag("--desktop", settings.desktop,
               "Work in the folder TROLLDYP of the pictures folder (xdg-user-dir PICTURES, else "
               "~/Pictures), created when missing, as the desktop entry starts it");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return exitcode::kDone;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return exitcode::kDone;
  } catch (const CLI::ParseError& e) {
    printError(e.what());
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
#ifdef TROLLDYP_WEB
    default:
      error =
          "no display can be opened by this build, which runs key scripts only: use --display "
          "none with --keys or --keys-file";
      return nullptr;
#else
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
#endif
  }
  if (!chosen->start(error)) return nullptr;
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  // The worker threads that compute picture rows ahead, kept from one rendering pass to the next
  // (the tools' passes included) and joined when main returns.
  RowPool rowPool;
  const RowPoolInUse rowPoolInUse(rowPool);

#ifndef TROLLDYP_WEB
  // `trolldyp render | convert | info | printout ...`: a tool, with a command line of its own.
  if (const std::optional<int> code = tools::runTool(argc, argv)) return *code;
#endif

  Settings settings;
  if (const std::optional<int> code = parseCommandLine(argc, argv, settings)) return *code;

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
  code = pc::finish(code);
  pc::attachHost(nullptr);
  return code;
}
