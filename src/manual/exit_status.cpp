// The exit codes of trolldyp and of its tools, with the numbers of frontend/common/exit_codes.h.
#include <string>

#include "frontend/common/exit_codes.h"
#include "manual/manual.h"

namespace manual {
namespace {

// The codes are taken from the shared constants, so a number changed there reaches the help too. A
// null second field lets codeText() print the number. The signal row covers several codes, so it
// has a text of its own and -1 for its code; SIGTERM, signal 15, gives 128 + 15 = 143. The texts
// have no full stop at the end, because the help page adds one.
constexpr ExitStatus kProgram[] = {
    {exitcode::kDone, nullptr,
     "after \"Avslutt programmet\", when the window was closed, and after `--help` and "
     "`--version`"},
    {exitcode::kUsage, nullptr,
     "a bad option, value or key script, nothing to show the screen with (a display that does not "
     "open, no terminal, no key script), or a key script's `{snap}` or `{dump}` file that could "
     "not be written (one "
     "line on standard error says which)"},
    {exitcode::kScriptUsedUp, nullptr,
     "a `--display none` run's key script was used up while the program waited for a key"},
    {-1, "128 + N",
     "signal N (`SIGHUP`, `SIGINT`, `SIGQUIT` or `SIGTERM`) from outside ended a `--display "
     "terminal` run, after the terminal was given back: 129, 130, 131, 143"},
    {exitcode::kStartupFailure, nullptr,
     "a start-up failure, which the program's message (\"Feil: ...\") names: no EGA with 128 KB "
     "and a colour monitor, too little memory"},
};

// No row has a text of its own here, so codeText() gives the plain number for each.
constexpr ExitStatus kTools[] = {
    {exitcode::kDone, nullptr, "done"},
    {exitcode::kFileFailed, nullptr,
     "a file that cannot be read, is not what it should be, or cannot be written (one line names "
     "the file and why)"},
    {exitcode::kUsage, nullptr, "bad usage (one line names the fault; nothing is written)"},
    {exitcode::kInterrupted, nullptr, "stopped by Ctrl-C"},
};

}  // namespace

std::span<const ExitStatus> programExitStatus() { return kProgram; }
std::span<const ExitStatus> toolExitStatus() { return kTools; }

// The row's own text goes before its number, so the signal row gives "128 + N" and its -1 is not
// printed.
std::string codeText(const ExitStatus& status) {
  return status.shown ? status.shown : std::to_string(status.code);
}

}  // namespace manual
