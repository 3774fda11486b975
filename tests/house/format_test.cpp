// The house style: clang-format (the repository's .clang-format) changes nothing in a tracked
// source of src/, tests/, bench/, fuzz/ and packaging/.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string kSourceDir = TROLLDYP_SOURCE_DIR;

// Runs a shell command and returns its standard output and exit status.
struct Output {
  std::string text;
  int status = -1;
};

Output run(const std::string& command) {
  Output output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.text.append(buffer, n);
  const int status = ::pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// The version the house formats with (Debian's clang-format 14), else whichever is installed.
std::string clangFormat() {
  for (const char* name : {"clang-format-14", "clang-format"})
    if (run(std::string("command -v ") + name + " >/dev/null 2>&1").status == 0) return name;
  return "";
}

TEST(Formatting, ClangFormatChangesNoTrackedSource) {
  const std::string tracked =
      "git -C '" + kSourceDir +
      "' ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' "
      "'fuzz/*.cpp' 'fuzz/*.h' 'packaging/*.cpp' 'packaging/*.h'";
  const Output files = run(tracked + " 2>/dev/null");
  if (files.status != 0 || files.text.empty())
    GTEST_SKIP() << "the sources are not a git checkout: nothing is tracked";
  const std::string formatter = clangFormat();
  ASSERT_NE(formatter, "") << "clang-format is not installed (scripts/install-deps.sh)";
  const Output check = run("cd '" + kSourceDir + "' && " + tracked + " | xargs " + formatter +
                           " --dry-run --Werror 2>&1");
  EXPECT_EQ(check.status, 0) << "clang-format would change these (run clang-format -i on them):\n"
                             << check.text;
}

}  // namespace
