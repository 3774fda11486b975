// The list of temporary files in flight, and the signal handlers that remove them. The list is a
// fixed table of absolute paths, so that a signal handler can walk it with no allocation and only
// async-signal-safe calls (unlink, sigaction, raise).
#include "platform/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace temporary {
namespace {

constexpr std::size_t kSlots = 16;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct Slot {
  std::atomic<bool> listed{false};
  char path[PATH_MAX] = {};
};

struct TemporaryFiles {
  std::array<Slot, kSlots> slots;
  std::mutex changing;  // track and forget; the signal handler only reads
  bool handlersInstalled = false;
  struct sigaction previous[std::size(kSignals)] = {};
};

TemporaryFiles files;

void removeListed() {
  for (Slot& slot : files.slots)
    if (slot.listed.exchange(false)) ::unlink(slot.path);
}

// Removes the listed files, puts the handler that was there before back and raises the signal
// again, which then ends the process (or does whatever the earlier handler does).
void onSignal(int signal) {
  removeListed();
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (kSignals[i] == signal) ::sigaction(signal, &files.previous[i], nullptr);
  ::raise(signal);
}

void installHandlers() {
  if (files.handlersInstalled) return;
  files.handlersInstalled = true;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0) continue;
    // A signal the process ignores stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, &files.previous[i]);
  }
}

bool absolutePath(const std::string& path, char (&out)[PATH_MAX]) {
  std::string full = path;
  if (path.empty() || path[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return false;
    full = std::string(here) + "/" + path;
  }
  if (full.size() >= PATH_MAX) return false;
  std::memcpy(out, full.c_str(), full.size() + 1);
  return true;
}

}  // namespace

bool track(const std::string& path) {
  char full[PATH_MAX];
  if (!absolutePath(path, full)) return false;
  const std::lock_guard lock(files.changing);
  installHandlers();
  for (Slot& slot : files.slots) {
    if (slot.listed.load()) continue;
    std::memcpy(slot.path, full, sizeof full);
    slot.listed.store(true);
    return true;
  }
  return false;
}

void forget(const std::string& path) {
  char full[PATH_MAX];
  if (!absolutePath(path, full)) return;
  const std::lock_guard lock(files.changing);
  for (Slot& slot : files.slots)
    if (slot.listed.load() && std::strcmp(slot.path, full) == 0) slot.listed.store(false);
}

void removeAll() {
  const std::lock_guard lock(files.changing);
  removeListed();
}

}  // namespace temporary
