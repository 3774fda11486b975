/*
 * Keeps the set of logged parts as a bit mask in an atomic and prints the lines for them. The
 * first loggedParts call fills the mask from the environment through parseLogParts, unless
 * setLoggedParts stored one before; later calls just load it. logLine does not test the mask
 * itself, so callers check loggedParts first, as the TROLLDYP_LOG macro does.
 */
#include "platform/diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pc {

void assertionFailed(const char* condition, const char* what, const char* file, int line) {
  std::fprintf(stderr, "trolldyp: internal error: %s (%s) at %s:%d\n", what, condition, file, line);
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

namespace {

struct NamedPart {
  const char* name;
  unsigned bits;
};

constexpr NamedPart kParts[] = {
    {"ports", kLogPorts},
    {"int", kLogInt},
    {"files", kLogFiles},
    {"keys", kLogKeys},
    {"all", kLogPorts | kLogInt | kLogFiles | kLogKeys},
};

const char* nameOf(LogPart part) {
  for (const NamedPart& p : kParts)
    if (p.bits == part) return p.name;
  return "log";
}

// All bits set marks a mask not yet read; the four parts together make only 15, so no parsed value
// equals it.
constexpr unsigned kUnread = ~0u;
std::atomic<unsigned> parts{kUnread};
std::atomic<std::FILE*> output{nullptr};

}  // namespace

// The value "ports, keys" gives 1 | 8 = 9, as blanks around a name are dropped; null or empty text
// gives 0.
unsigned parseLogParts(const char* value) {
  unsigned bits = 0;
  if (!value) return bits;
  std::string_view rest(value);
  while (!rest.empty()) {
    // Without a comma, substr takes the whole remainder and rest becomes empty, which ends the
    // loop.
    const std::size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) continue;
    bool known = false;
    for (const NamedPart& p : kParts) {
      if (name != p.name) continue;
      bits |= p.bits;
      known = true;
    }
    if (!known)
      std::fprintf(stderr,
                   "trolldyp: TROLLDYP_LOG names \"%.*s\", which is not ports, int, files, "
                   "keys or all; ignored\n",
                   static_cast<int>(name.size()), name.data());
  }
  return bits;
}

namespace {

// The parts the environment names: TROLLDYP_LOG, and TROLLDYP_KEYLOG, the older name of its keys
// part, which says so once.
unsigned environmentParts() {
  unsigned bits = parseLogParts(std::getenv("TROLLDYP_LOG"));
  const char* keyLog = std::getenv("TROLLDYP_KEYLOG");
  if (keyLog && *keyLog && std::strcmp(keyLog, "0") != 0) {
    std::fprintf(stderr,
                 "trolldyp: TROLLDYP_KEYLOG is the older name of TROLLDYP_LOG=keys, which it "
                 "turns on\n");
    bits |= kLogKeys;
  }
  return bits;
}

}  // namespace

unsigned loggedParts() {
  unsigned bits = parts.load(std::memory_order_relaxed);
  if (bits != kUnread) [[likely]]
    return bits;
  // Read once, whichever thread asks first.
  static const unsigned fromEnvironment = environmentParts();
  bits = fromEnvironment;
  unsigned expected = kUnread;
  // Stores only while the mask is still unread, so a setLoggedParts call made meanwhile wins; the
  // reload returns whichever value stands.
  parts.compare_exchange_strong(expected, bits, std::memory_order_relaxed);
  return parts.load(std::memory_order_relaxed);
}

void setLoggedParts(unsigned bits, std::FILE* out) {
  output.store(out, std::memory_order_relaxed);
  parts.store(bits, std::memory_order_relaxed);
}

void logLine(LogPart part, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut, still with its terminating zero.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::FILE* out = output.load(std::memory_order_relaxed);
  if (!out) out = stderr;
  std::fprintf(out, "trolldyp: [%s] %s\n", nameOf(part), text);
  std::fflush(out);
}

}  // namespace pc
