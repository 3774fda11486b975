// The facts about trolldyp that its help, its manual page and the README all state, written once:
// the command line's options, the environment variables, the exit codes, the keys that the window
// and the terminal keep for themselves, the key script's tokens, and the behaviour of the original
// program that a newcomer may not expect.
//
// `trolldyp --help` is printed from these rows (help_text.h), the manual page's sections are made
// from them at build time (sections.h, packaging/make_manual.cpp), and the README's tables are
// checked against them by a test (sections.h again; `make docs` writes them). The command
// line takes each option's choices from its row, and tests check the rows against what the
// frontends, the key script and the environment readers do. A new option, variable, exit code or
// frontend key is a new row here.
//
// Texts are marked lightly (marked_text.h): `literal` for what is typed or named as it stands
// (options, values, files, keys, tokens); everything else is plain prose in UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/key_catalogue.h"

namespace manual {

// One line that says what trolldyp is, at the head of --help.
inline constexpr const char* kSummary =
    "TROLLDYP, the Mandelbrot explorer, on a virtual PC with an EGA adapter.";

// --- options ------------------------------------------------------------------------------------

struct Option {
  const char* name;       // "--display"
  const char* shortName;  // "-h", or nullptr
  const char* value;      // "auto|sdl|terminal|none" (choices), "FILE" (a value), nullptr: a flag
  const char* defaultValue;  // marked text ("`auto`", "one per core"), or nullptr: none to state
  const char* help;          // marked text
  const char* excludes;      // the option it cannot go with, shown beside it, or nullptr
};

std::span<const Option> options();
// The row of an option by its long name; every name the command line uses has one.
const Option& option(std::string_view name);
// The choices an option's value lists ("auto", "sdl", ...); empty for a free value or a flag.
std::vector<std::string> choices(const Option& option);

// --- environment --------------------------------------------------------------------------------

struct Variable {
  const char* names;    // one name, or several read together: "DISPLAY, WAYLAND_DISPLAY"
  const char* value;    // what it is set to ("PART,...", "symbols|sixel|kitty|iterm2"), or nullptr
  const char* meaning;  // marked text
};

std::span<const Variable> environment();
// Every name of the rows, one by one.
std::vector<std::string> variableNames();

// The parts of the virtual PC that TROLLDYP_LOG names.
struct LogPart {
  const char* name;  // as TROLLDYP_LOG names it
  const char* logs;  // marked text
};

std::span<const LogPart> logParts();

// --- exit codes ---------------------------------------------------------------------------------

struct ExitStatus {
  int code;           // the number (frontend/common/exit_codes.h), or -1 for a range
  const char* shown;  // the code as written when it is a range ("128 + N"), else nullptr
  const char* when;   // marked text
};

// The interactive program's (and its command line's) codes, and the tools'.
std::span<const ExitStatus> programExitStatus();
std::span<const ExitStatus> toolExitStatus();
// The code as the manual writes it: "0", "128 + N".
std::string codeText(const ExitStatus& status);

// --- keys ---------------------------------------------------------------------------------------

// What a key that a frontend keeps for itself does.
enum class OwnEffect : std::uint8_t {
  ScrollLock,  // toggles the BIOS's Scroll Lock flag
  Screenshot,  // writes a screenshot
  FullScreen,  // toggles full screen
  Redraw,      // draws the whole screen again
  StandIn,     // types the keystroke of another key of the PC (with Ctrl), which the host lacks
};

// One press that has the effect: a key of the catalogue with these modifiers held; for a stand-in
// the key whose Ctrl keystroke it types.
struct OwnPress {
  keys::Key key = keys::Key::None;
  keys::Modifiers held{};
  keys::Key standsFor = keys::Key::None;
};

struct OwnKey {
  const char* keys;  // marked text: "`F11`, `Alt+Enter`"
  const char* does;  // marked text
  OwnEffect effect;
  OwnPress presses[3];  // those that give it; a key of None ends the list
  bool anyModifiers;    // the presses have the effect with any modifier held too
};

// The keys that never reach the program: the window's, and the terminal's.
std::span<const OwnKey> windowKeys();
std::span<const OwnKey> terminalKeys();

// A key script token that is not a named key.
struct ScriptToken {
  const char* token;    // as written: "{poll N}"
  const char* example;  // a token of the kind that parses: "{poll 3}"
  const char* does;     // marked text
};

std::span<const ScriptToken> scriptTokens();

// The `{Name}` tokens of the key catalogue, in groups as the manual lists them: "{Enter}", and
// runs of letters and function keys as "{F1}…{F10}".
std::vector<std::string> scriptKeyNames();

// --- the original program -----------------------------------------------------------------------

// Behaviour kept from the original program that surprises a newcomer, one marked text each.
std::span<const char* const> keptBehaviour();

}  // namespace manual
