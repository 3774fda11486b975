// The environment variables that trolldyp reads, and the parts of TROLLDYP_LOG.
#include "manual/manual.h"

namespace manual {
namespace {

// A row holds one or more names, the form of the value and the meaning. Names that share a row are
// parted by exactly a comma and one blank, which variableNames() relies on. Where the value is
// null, the help page shows the name without an equals sign. The TROLLDYP_LOG row speaks of the
// parts below, so the help page has to list them after these rows.
constexpr Variable kVariables[] = {
    {"TROLLDYP_LOG", "PART,...",
     "Writes what the named parts of the virtual PC do to standard error, one line an event, "
     "each starting `trolldyp: [PART]`: the parts below, separated by commas, or `all`. A name it "
     "does not know is reported and ignored."},
    {"TROLLDYP_KEYLOG", "1",
     "The older name of `TROLLDYP_LOG=keys`: any value but `0` logs the keys as that does, and "
     "says "
     "so once on standard error."},
    {"TROLLDYP_TERMINAL_GRAPHICS", "symbols|sixel|kitty|iterm2",
     "The kind of image that `--display terminal` draws the picture with, instead of the one it "
     "finds the terminal has: Unicode block symbols, sixels, or kitty or iTerm2 images."},
    {"TROLLDYP_KERNEL", "x87|avx2|avx512|neon|simd128|portable",
     "The escape-time kernel that computes the picture's rows, instead of the fastest that this "
     "processor has (`--version` names the one in use); one that the build or the processor lacks "
     "is reported and the usual one taken. Every kernel gives the same pixels."},
    {"TROLLDYP_CYCLES", "0",
     "Computes without cycle detection (which ends a point whose orbit repeats at the iteration "
     "limit at once): the same pixels, more slowly."},
    {"TROLLDYP_FONT_DIR", "FOLDER:...",
     "The folders, separated by `:`, that the screen fonts `cp865-8x8.psf.gz`, "
     "`cp865-8x14.psf.gz` and `cp865-8x16.psf.gz` are read from, instead of "
     "`/usr/share/consolefonts`, `/usr/share/kbd/consolefonts` and `/lib/kbd/consolefonts`."},
    {"DISPLAY", nullptr, "The X display that the window opens on."},
    {"WAYLAND_DISPLAY, WAYLAND_SOCKET, XDG_RUNTIME_DIR", nullptr,
     "Where one of them is set and not empty, the window is also tried on Wayland when no X "
     "display opens "
     "(`SDL_VIDEODRIVER` names SDL's video driver instead)."},
    {"TERM, COLORTERM", nullptr,
     "The terminal of `--display terminal`: `TERM` unset or `dumb` is refused. Its colours are "
     "24-bit when `COLORTERM` is `truecolor` or `24bit`, 256 when `TERM` or its terminfo entry "
     "has them, else the 16 ANSI colours."},
    {"HOME", nullptr,
     "With `--desktop`, the pictures folder is `~/Pictures` when `xdg-user-dir` names none."},
};

// The help page joins only the names, as "ports, int, files, keys"; it does not use the
// descriptions.
constexpr LogPart kLogParts[] = {
    {"ports",
     "a read or write of a port, or of an adapter register, that the virtual PC does not have (a "
     "read gives FFh, a write is ignored)"},
    {"int",
     "a BIOS function, or a case of one, that the virtual PC does not provide (teletype output "
     "other than the bell, a mode the adapter cannot show, the EGA and VGA queries on an adapter "
     "without them, ...)"},
    {"files",
     "each DOS file call (create, open, close, read, write, seek, commit, attributes, find first "
     "and next) with its handle, count or position, or its DOS error"},
    {"keys",
     "each keystroke stored in the keyboard buffer, or dropped because it is full, and each "
     "pointer gesture with the keystrokes planned for it"},
};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const Variable> environment() { return kVariables; }

// Splits the rows that share a meaning, so that each variable gets an entry of its own, in the
// table's order: the row "TERM, COLORTERM" gives two entries, the HOME row one.
std::vector<std::string> variableNames() {
  std::vector<std::string> names;
  for (const Variable& v : kVariables) {
    std::string_view rest = v.names;
    while (!rest.empty()) {
      // At the last name nothing is found and comma is npos; substr() then takes all that is left.
      const std::size_t comma = rest.find(", ");
      names.emplace_back(rest.substr(0, comma));
      // This must come before remove_prefix(): npos + 2 wraps round to 1, so "HOME" would go on as
      // "OME".
      if (comma == std::string_view::npos) break;
      // Drops the name with its comma and blank: in "TERM, COLORTERM" the comma is at 4, so 6
      // characters go and "COLORTERM" is left.
      rest.remove_prefix(comma + 2);
    }
  }
  return names;
}

std::span<const LogPart> logParts() { return kLogParts; }

}  // namespace manual
