// trolldyp_make_manual: the documents made from the manual's rows (src/manual/).
//
//   trolldyp_make_manual man TEMPLATE VERSION OUT   the manual page: TEMPLATE with its sections and
//                                                   @VERSION@ filled in, written to OUT
//   trolldyp_make_manual readme README               the README's sections made anew, in place
//
// The build makes the manual page; `make docs` runs the second form, and a test checks that the
// committed README holds what it writes.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "manual/sections.h"

namespace {

std::optional<std::string> readText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool writeText(const char* path, const std::string& text) {
  const std::string temporary = std::string(path) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path) == 0;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "trolldyp_make_manual: %s\n", message.c_str());
  return 1;
}

std::string withVersion(std::string text, const std::string& version) {
  const std::string placeholder = "@VERSION@";
  for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
    text.replace(at, placeholder.size(), version);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  std::string error;
  if (mode == "man" && argc == 5) {
    const auto manTemplate = readText(argv[2]);
    if (!manTemplate) return fail(std::string("cannot read ") + argv[2]);
    const auto page = manual::fillManPage(withVersion(*manTemplate, argv[3]), error);
    if (!page) return fail(std::string(argv[2]) + ": " + error);
    if (!writeText(argv[4], *page)) return fail(std::string("cannot write ") + argv[4]);
    return 0;
  }
  if (mode == "readme" && argc == 3) {
    const auto readme = readText(argv[2]);
    if (!readme) return fail(std::string("cannot read ") + argv[2]);
    const auto filled = manual::fillReadme(*readme, error);
    if (!filled) return fail(std::string(argv[2]) + ": " + error);
    if (*filled != *readme && !writeText(argv[2], *filled))
      return fail(std::string("cannot write ") + argv[2]);
    return 0;
  }
  return fail("usage: trolldyp_make_manual man TEMPLATE VERSION OUT | readme README");
}
