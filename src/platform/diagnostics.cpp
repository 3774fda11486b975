#include "platform/diagnostics.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

void assertionFailed(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "trolldyp: internal error: %s (%s) at %s:%d\n", what, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pc
