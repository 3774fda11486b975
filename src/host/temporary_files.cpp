// The list of temporary files in flight, and the signal handler that removes them.
#include "host/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace host {
namespace {

constexpr std::size_t kSlots = 16;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct Slot {
  std::atomic<bool> listed{false};
  int folder = -1;  // a descriptor of the file's folder, owned by the slot while it is listed
  char path[PATH_MAX] = {};
  std::uint64_t generation = 0;
};

struct FilesInFlight {
  std::array<Slot, kSlots> slots;
  std::mutex changing;  // listing and ending; the signal handler only reads
  std::uint64_t generations = 0;
};

FilesInFlight files;

void removeListed() {
  for (Slot& slot : files.slots)
    if (slot.listed.exchange(false)) ::unlinkat(slot.folder, slot.path, 0);
}

// Removes the listed files, puts the default action back and raises the signal again, which then
// ends the process as it would have without the handler.
void onSignal(int signal) {
  removeListed();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Takes over each signal whose action is still the default one; a signal the process ignores or
// handles itself is left to it (its handler ends the process through the ordinary path, which
// removes the files).
void takeOverSignals() {
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

// A descriptor of the folder for the slot to keep: its own copy, or the current directory opened
// now.
int folderDescriptor(int folder) {
  if (folder == AT_FDCWD) return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
}

}  // namespace

InFlight::InFlight(int folder, const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return;
  const std::lock_guard lock(files.changing);
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = files.slots[i];
    if (slot.listed.load()) continue;
    const int fd = path.front() == '/' ? AT_FDCWD : folderDescriptor(folder);
    if (fd == -1) return;
    if (slot.folder >= 0) ::close(slot.folder);  // left by removeFilesInFlight
    slot.folder = fd;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.generation = generation_ = ++files.generations;
    takeOverSignals();
    slot.listed.store(true);
    slot_ = static_cast<int>(i);
    return;
  }
}

InFlight::~InFlight() { end(); }

InFlight::InFlight(InFlight&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)), generation_(other.generation_) {}

InFlight& InFlight::operator=(InFlight&& other) noexcept {
  if (this != &other) {
    end();
    slot_ = std::exchange(other.slot_, -1);
    generation_ = other.generation_;
  }
  return *this;
}

void InFlight::end() {
  if (slot_ < 0) return;
  const std::lock_guard lock(files.changing);
  Slot& slot = files.slots[static_cast<std::size_t>(slot_)];
  slot_ = -1;
  if (slot.generation != generation_) return;  // emptied meanwhile, and listed again
  slot.listed.store(false);
  if (slot.folder >= 0) ::close(slot.folder);
  slot.folder = -1;
}

void removeFilesInFlight() {
  const std::lock_guard lock(files.changing);
  removeListed();
}

}  // namespace host
