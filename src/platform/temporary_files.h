// Temporary files in flight: files written under a temporary name until they are complete and take
// their real name. Each is listed here while it exists, so that nothing of a write cut short stays
// behind: the end of the run removes what is still listed (removeTemporaryFiles), and SIGTERM,
// SIGHUP and SIGINT remove it too before they end the process as they otherwise would.
#pragma once

#include <string>

namespace temporary {

// Lists a file just created (a path relative to the current directory or absolute). The signal
// handlers are installed with the first one. Returns false when the list is full; the file then
// goes unlisted (nothing else changes).
bool track(const std::string& path);

// Takes a file off the list (renamed to its real name, or removed by its writer).
void forget(const std::string& path);

// Removes every listed file and empties the list.
void removeAll();

}  // namespace temporary
