// What the frontends' soak tests share: random bad input for a bounded time from a seed (so that a
// run that found a fault can be run again), and the check that nothing was lost in the folder
// the program worked in.
//
//   TROLLDYP_SOAK_SECONDS  how long each soak test types (default 5; `make soak`: 60)
//   TROLLDYP_SOAK_SEED     the random sequence (default 1992)
#pragma once

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/png/png_file.h"
#include "support/child_process.h"
#include "support/test_binary.h"

namespace testsupport {
namespace soakdetail {

// The DOS's temporary files (INT 21h AH=5Ah): eight hexadecimal digits and no extension.
inline bool isDosTemporary(const std::string& name) {
  if (name.size() != 8) return false;
  for (const char c : name)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Whether the name ends in this extension (".TDP"), whatever the case.
inline bool hasExtension(const std::string& name, const std::string& extension) {
  if (name.size() < extension.size()) return false;
  std::string tail = name.substr(name.size() - extension.size());
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == extension;
}

}  // namespace soakdetail

struct SoakSettings {
  std::uint32_t seed = 1992;
  std::chrono::milliseconds duration{5000};
};

inline SoakSettings soakSettings() {
  SoakSettings settings;
  if (const char* seconds = std::getenv("TROLLDYP_SOAK_SECONDS"); seconds && *seconds)
    settings.duration = std::chrono::milliseconds(std::atol(seconds) * 1000);
  if (const char* seed = std::getenv("TROLLDYP_SOAK_SEED"); seed && *seed)
    settings.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  return settings;
}

// What a run left wrong in `folder`: a picture file (.TDP) that `trolldyp info` does not find
// valid, a screenshot (.PNG) that does not read, or a temporary file of a write that was neither
// finished nor removed. Empty when nothing was lost.
inline std::vector<std::string> folderProblems(const std::filesystem::path& folder) {
  std::vector<std::string> problems;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (soakdetail::isDosTemporary(name) || name.rfind(".trolldyp-", 0) == 0) {
      problems.push_back(name + ": a temporary file left behind");
    } else if (soakdetail::hasExtension(name, ".PNG")) {
      std::string error;
      if (!png::readPng(entry.path().string(), error)) problems.push_back(name + ": " + error);
    } else if (soakdetail::hasExtension(name, ".TDP")) {
      ChildSetup setup;
      setup.argv = {trolldypBinary(), "info", entry.path().string()};
      setup.out = "/dev/null";
      setup.err = "/dev/null";
      const auto code = runToEnd(setup, std::chrono::seconds(30));
      if (code != 0) problems.push_back(name + ": not a valid picture file");
    }
  }
  return problems;
}

}  // namespace testsupport
