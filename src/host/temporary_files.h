// Temporary files in flight: files written under a temporary name until they are complete and take
// their real name. Each is listed while it exists, so that nothing of a write cut short stays
// behind: SIGTERM, SIGHUP and SIGINT remove the listed files before they end the process as they
// otherwise would.
//
// The list is the process's, not a machine's: a signal ends the whole process, whatever machine,
// tool or frontend made the file. It is a fixed table that a signal handler walks with no
// allocation and only async-signal-safe calls (unlinkat, sigaction, raise); each entry keeps a
// descriptor of its file's folder, so the file is found whatever the current directory has become.
// The handlers are installed with the first entry, for the signals that would end the process at
// once (their default action); a signal the process ignores or handles itself is left to it.
#pragma once

#include <cstdint>
#include <string>

#include "host/folder.h"

namespace host {

// The listing of one temporary file: made with the file, ended when the file has its real name
// or was removed by its writer. The file itself is never touched by the listing's end.
class InFlight {
 public:
  InFlight() = default;
  // Lists `path` (relative to `folder`, or absolute). When the list is full the file goes
  // unlisted (listed() is false), and nothing else changes.
  InFlight(const Folder& folder, const std::string& path) : InFlight(folder.fd(), path) {}
  // The same with the folder's descriptor (or AT_FDCWD).
  InFlight(int folder, const std::string& path);
  ~InFlight();
  InFlight(InFlight&& other) noexcept;
  InFlight& operator=(InFlight&& other) noexcept;
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  bool listed() const { return slot_ >= 0; }

 private:
  void end();
  int slot_ = -1;
  std::uint64_t generation_ = 0;  // tells this listing from a later one in the same slot
};

// Removes every listed file and empties the list.
void removeFilesInFlight();

}  // namespace host
