// Diagnostics of the whole system: an assertion for conditions that only a programming error can
// break, and an opt-in log on standard error of what the virtual PC does not provide and of its
// files and keys.
//
// TROLLDYP_ASSERT(condition, "what") stops the run with a one-line message on standard error
// naming what was broken, the condition and where, then aborts (so a test's death check or a
// debugger sees it). It is active in every build unless TROLLDYP_NO_ASSERTIONS is defined (the
// CMake option TROLLDYP_ASSERTIONS=OFF); the check costs one predicted branch, so it is kept out
// of per-pixel and per-byte loops, where a condition is checked once for the whole loop instead.
// Conditions that input, files or the user can break are not assertions: they are reported as
// the layer's own errors.
#pragma once

#include <cstdio>

namespace pc {

// Writes "trolldyp: internal error: <what> (<condition>) at <file>:<line>" and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* what, const char* file,
                                  int line);

// --- the log ------------------------------------------------------------------------------------
//
// TROLLDYP_LOG=ports,int,files,keys (any of them, comma-separated, or "all") in the environment
// writes one line to standard error for each event of the parts named:
//   ports  a read or write of a port, or of an adapter register, that the virtual PC does not have
//   int    a BIOS function, or a case of one, that the virtual PC does not provide
//   files  each DOS file call (create, open, close, read, write, seek, ...) with its result
//   keys   each keystroke stored in the keyboard buffer (or dropped because it was full)
// Lines start "trolldyp: [part] ". Nothing is logged, and nothing is formatted, for a part not
// named. TROLLDYP_KEYLOG (any value but 0) is the older name of the keys part: it turns the part
// on and says so once on standard error.

enum LogPart : unsigned {
  kLogPorts = 1u << 0,
  kLogInt = 1u << 1,
  kLogFiles = 1u << 2,
  kLogKeys = 1u << 3,
};

// The parts a TROLLDYP_LOG value names; an unknown name is reported on standard error once.
unsigned parseLogParts(const char* value);
// The parts being logged: from TROLLDYP_LOG (and TROLLDYP_KEYLOG) at the first call, or as last
// set.
unsigned loggedParts();
// Logs these parts from now on (tests), to `out` (nullptr: standard error).
void setLoggedParts(unsigned parts, std::FILE* out = nullptr);
// Writes one line of the part: the prefix, the formatted text, a newline.
void logLine(LogPart part, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pc

// Logs a line when its part is logged; the arguments are evaluated only then.
#define TROLLDYP_LOG(part, ...)                    \
  do {                                             \
    if (::pc::loggedParts() & (part)) [[unlikely]] \
      ::pc::logLine(part, __VA_ARGS__);            \
  } while (false)

#if defined(TROLLDYP_NO_ASSERTIONS)
// The condition stays compiled (so its names count as used) but is never evaluated.
#define TROLLDYP_ASSERT(condition, what) ((void)sizeof(static_cast<bool>(condition)))
#else
#define TROLLDYP_ASSERT(condition, what)             \
  (__builtin_expect(static_cast<bool>(condition), 1) \
       ? static_cast<void>(0)                        \
       : ::pc::assertionFailed(#condition, what, __FILE__, __LINE__))
#endif
