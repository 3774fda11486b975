// The options of `trolldyp`, in the order the help and the manual list them.
#include "manual/manual.h"

#include "platform/diagnostics.h"

namespace manual {
namespace {

// The order counts for the synopsis: of two options that exclude each other, the earlier row must
// name the later one, which is then shown beside it and not again. A name in the last field must
// be that of another row, since option() looks it up. A bar in the value makes it a list of
// choices, so a free value must not contain one. Help texts end with their own full stop, defaults
// do not.
constexpr Option kOptions[] = {
    {"--display", nullptr, "auto|sdl|terminal|none", "`auto`",
     "Where the screen shows: `sdl` in a window; `terminal` in the terminal the program was "
     "started "
     "in; `none` nowhere (a key script is then needed); `auto` in a window when a display can be "
     "opened, else in the terminal when standard input and output are terminals. A display that "
     "cannot be opened is named on standard error (`cannot open the display \":99\"`).",
     nullptr},
    {"--keys", nullptr, "SCRIPT", nullptr,
     "A key script (see the key scripts), typed before any key of the window or the terminal.",
     "--keys-file"},
    {"--keys-file", nullptr, "FILE", nullptr,
     "The key script held in a file (at most 16 MiB; its line breaks are ignored).", "--keys"},
    {"--adapter", nullptr, "ega|vga|ega64|mono|cga", "`ega`",
     "The display adapter: `ega` an EGA with 256 KB and a colour monitor; `vga` a VGA-class card "
     "(50 rows possible); `ega64` an EGA with 64 KB; `mono` an EGA in monochrome operation "
     "(start-up mode 7); `cga` a card without an EGA BIOS. The program needs an EGA with at least "
     "128 KB and a colour monitor: with `ega64`, `mono` and `cga` it stops at start-up.",
     nullptr},
    {"--rows", nullptr, "25|43|50", "`25`",
     "Rows of the start-up text mode (43 needs `ega`, `vga`, `ega64` or `mono`, 50 needs `vga`); "
     "the program switches to 25 rows.",
     nullptr},
    {"--memory", nullptr, "KB", "`600`",
     "Kilobytes of memory that the program may obtain (too little stops it at start-up).", nullptr},
    {"--printer", nullptr, "FILE", "`LPT1.PRN`",
     "The file that the printer's bytes are appended to, created at the first byte.", nullptr},
    {"--threads", nullptr, "N", "one per core",
     "Threads that compute picture rows ahead, 1 to 1024 (1: as on the original machine); the "
     "picture is the same with any number.",
     nullptr},
    {"--scale", nullptr, "N", "`2`",
     "Window pixels per screen pixel, 1 to 16. A window too large for the screen takes the largest "
     "scale that fits, and one line on standard error says so.",
     nullptr},
    {"--aspect", nullptr, "4:3|square", "`4:3`",
     "The window's picture: `4:3` with the proportions of the monitor it was made for, `square` "
     "with raw pixels.",
     nullptr},
    {"--desktop", nullptr, nullptr, nullptr,
     "Work in the folder `TROLLDYP` of the pictures folder (what `xdg-user-dir PICTURES` names, "
     "else `~/Pictures`), created when missing, instead of the current directory, as the desktop "
     "entry starts the program.",
     nullptr},
    {"--help", "-h", nullptr, nullptr, "Print this help and exit.", nullptr},
    {"--version", nullptr, nullptr, nullptr,
     "Print the version, the escape-time kernel and the arithmetic, and exit.", nullptr},
};

}  // namespace

// The span views the constant table, so pointers to its rows stay valid for the whole run; the
// synopsis items hold such pointers.
std::span<const Option> options() { return kOptions; }

// Compares the full name with its hyphens, so "display" or "-h" matches no row. The reference
// leads into the constant table and may be kept.
const Option& option(std::string_view name) {
  for (const Option& o : kOptions)
    if (name == o.name) return o;
  // Only the command line asks, for the names it defines.
  TROLLDYP_ASSERT(false, "every option of the command line has its row in the manual");
  return kOptions[0];
}

// A flag has a null value and must be turned away before the view is made, because a string_view
// cannot be built from a null pointer. "SCRIPT" has no bar and also gives an empty list, so a
// caller cannot tell a flag from a free value by this result alone.
std::vector<std::string> choices(const Option& option) {
  std::vector<std::string> out;
  if (!option.value) return out;
  const std::string_view value = option.value;
  if (value.find('|') == std::string_view::npos) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = value.find('|', start);
    // For "25|43|50" the bars are at 2 and 5, giving "25" and "43". For the last choice the bar is
    // npos, and npos minus the start is still larger than what remains, so substr takes the rest,
    // "50".
    out.emplace_back(value.substr(start, bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

}  // namespace manual
