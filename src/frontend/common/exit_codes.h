// The exit codes of the trolldyp process, in one place for the command line, the frontends and
// the tools.
//
// The program itself ends with its own codes through rt::exit: 0 after "Avslutt programmet" and
// 255 after a start-up failure (fatalError). It cannot include a frontend header, so it writes
// them where it ends; kDone and kStartupFailure name the same numbers for everything around it.
#pragma once

namespace exitcode {

// The program quit from its menu; a tool finished.
inline constexpr int kDone = 0;
// A tool: a file that cannot be read, is not what it should be, or cannot be written.
inline constexpr int kFileFailed = 1;
// Bad options, values or key script syntax (the command line and the tools), and a key script's
// snapshot or dump that could not be written.
inline constexpr int kUsage = 2;
// A `--display none` run whose key script was used up while the program waited for a key.
inline constexpr int kScriptUsedUp = 3;
// A tool stopped by Ctrl-C (128 + SIGINT, as a shell reports it).
inline constexpr int kInterrupted = 130;
// The program's start-up failure (fatalError).
inline constexpr int kStartupFailure = 255;

// A run that a signal from outside ended (the terminal frontend gives the terminal back first).
constexpr int afterSignal(int signal) { return 128 + signal; }

}  // namespace exitcode
