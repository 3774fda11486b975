// A private temporary folder for one benchmark program's files, made on first use and removed
// when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// The folder /tmp/trolldyp-bench-<kind>-XXXXXX; one per program (the first call's kind names it).
inline const std::string& benchFolder(const std::string& kind) {
  static const std::string folder = [&kind] {
    static std::string pattern;
    pattern = "/tmp/trolldyp-bench-" + kind + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(pattern, ignored);
    });
    return pattern;
  }();
  return folder;
}

}  // namespace bench
