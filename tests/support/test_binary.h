// The trolldyp binary that the end-to-end and window tests run: the one built with the tests, or
// the one that the environment variable TROLLDYP_TEST_BINARY names (a packager's build, an
// unpacked package), so that the same tests check either.
#pragma once

#include <cstdlib>
#include <string>

namespace testsupport {

inline const std::string& trolldypBinary() {
  static const std::string path = [] {
    const char* chosen = std::getenv("TROLLDYP_TEST_BINARY");
    return std::string(chosen && *chosen ? chosen : TROLLDYP_BINARY);
  }();
  return path;
}

}  // namespace testsupport
