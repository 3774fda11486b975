// Diagnostics of the whole system: an assertion for conditions that only a programming error can
// break.
//
// TROLLDYP_ASSERT(condition, "what") stops the run with a one-line message on standard error
// naming what was broken, the condition and where, then aborts (so a test's death check or a
// debugger sees it). It is active in every build unless TROLLDYP_NO_ASSERTIONS is defined (the
// CMake option TROLLDYP_ASSERTIONS=OFF); the check costs one predicted branch, so it is kept out
// of per-pixel and per-byte loops, where a condition is checked once for the whole loop instead.
// Conditions that input, files or the user can break are not assertions: they are reported as
// the layer's own errors.
#pragma once

namespace pc {

// Writes "trolldyp: internal error: <what> (<condition>) at <file>:<line>" and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* what, const char* file,
                                  int line);

}  // namespace pc

#if defined(TROLLDYP_NO_ASSERTIONS)
// The condition stays compiled (so its names count as used) but is never evaluated.
#define TROLLDYP_ASSERT(condition, what) ((void)sizeof(static_cast<bool>(condition)))
#else
#define TROLLDYP_ASSERT(condition, what)             \
  (__builtin_expect(static_cast<bool>(condition), 1) \
       ? static_cast<void>(0)                        \
       : ::pc::assertionFailed(#condition, what, __FILE__, __LINE__))
#endif
