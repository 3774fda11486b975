// The program's own modules: the shared objects that hold the only calls into a large library
// (trolldyp-window.so: SDL2; trolldyp-terminal-graphics.so: libchafa; trolldyp-pdf.so: cairo;
// trolldyp-video.so: libavcodec), so that a run loads that library only when the frontend or tool
// that needs it runs. Each exports one C function that returns a table of function pointers; the
// table starts with a ModuleStamp, which refuses a module of another build.
//
// A module is looked for only in the folders that belong to the running executable, found from
// its own real path (/proc/self/exe, links resolved): first the installation's library folder
// (BINDIR/../LIBDIR/trolldyp, as the package installs it), then the executable's own folder (the
// build tree). Never the current directory, the library search path or a path from the
// environment. A build without modules (TROLLDYP_MODULES off) links the libraries directly, and
// the same tables are filled in the executable itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// The first member of every module's table: which table it is, its size and its list of calls, so
// that a module built from other sources is refused instead of called.
struct ModuleStamp {
  std::uint64_t calls;  // moduleCallsHash() of the table's list of call names
  std::size_t size;     // sizeof the whole table
};

// A hash (FNV-1a) of a table's list of call names, stamped into the module and checked by the
// program.
constexpr std::uint64_t moduleCallsHash(const char* names) {
  std::uint64_t hash = 14695981039346656037ull;
  for (; *names; ++names) hash = (hash ^ static_cast<unsigned char>(*names)) * 1099511628211ull;
  return hash;
}

// The folders a module is looked for in, in order (each with no separator at its end).
std::vector<std::string> moduleFolders();

// The table of the module `file` (say "trolldyp-window.so") from its one function `entry`, loaded
// on the first call and kept for the rest of the run; nullptr with `error` set to one line that
// names the module and why (not installed, cannot be loaded, of another build). `expected` is the
// stamp of the table this build was compiled with.
const void* loadModule(const char* file, const char* entry, const ModuleStamp& expected,
                       std::string& error);

// loadModule for a table type whose first member is its ModuleStamp `stamp`.
template <typename Table>
const Table* loadModuleTable(const char* file, const char* entry, const ModuleStamp& expected,
                             std::string& error) {
  return static_cast<const Table*>(loadModule(file, entry, expected, error));
}

}  // namespace frontend
