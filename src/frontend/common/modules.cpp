#include "frontend/common/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

// The installation's module folder relative to its BINDIR (CMakeLists.txt sets it from
// GNUInstallDirs, say ../lib/x86_64-linux-gnu/trolldyp).
#ifndef TROLLDYP_MODULES_FROM_BIN
#define TROLLDYP_MODULES_FROM_BIN "../lib/trolldyp"
#endif

namespace frontend {

namespace {

// The folder of the running executable, from the kernel's record of the file it runs (links
// resolved); empty when it cannot be read.
std::string executableFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0 || path[0] != '/') return {};
  std::string folder(path, static_cast<std::size_t>(n));
  folder.erase(folder.rfind('/'));
  return folder.empty() ? "/" : folder;
}

}  // namespace

std::vector<std::string> moduleFolders() {
  const std::string folder = executableFolder();
  if (folder.empty()) return {};
  // The executable's path has no links left, so "bin/.." is its folder's parent.
  const std::filesystem::path installed =
      (std::filesystem::path(folder) / TROLLDYP_MODULES_FROM_BIN).lexically_normal();
  std::string first = installed.string();
  if (first.size() > 1 && first.back() == '/') first.pop_back();
  return {first, folder};
}

const void* loadModule(const char* file, const char* entry, const ModuleStamp& expected,
                       std::string& error) {
  const std::vector<std::string> folders = moduleFolders();
  if (folders.empty()) {
    error = std::string("the module ") + file +
            " cannot be looked for: the program's own path (/proc/self/exe) cannot be read";
    return nullptr;
  }
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + file;
    if (::access(path.c_str(), F_OK) != 0) continue;
    // A path with a slash: the dynamic linker opens this file and no other.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      error = "the module " + path + " cannot be loaded: " + (why ? why : "unknown error");
      return nullptr;
    }
    using Entry = const void* (*)();
    const auto call = reinterpret_cast<Entry>(::dlsym(module, entry));
    const auto* stamp = call ? static_cast<const ModuleStamp*>(call()) : nullptr;
    if (!stamp || stamp->calls != expected.calls || stamp->size != expected.size) {
      ::dlclose(module);
      error = "the module " + path + " is of another build of trolldyp";
      return nullptr;
    }
    // Kept loaded for the rest of the run: the table's calls point into it.
    return stamp;
  }
  error = std::string("the module ") + file + " is not installed (looked in " + folders[0] +
          " and " + folders[1] + ")";
  return nullptr;
}

}  // namespace frontend
