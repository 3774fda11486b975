// The render tool's progress line: on a terminal it counts the rows in place; with --quiet, or
// when standard error is not a terminal, nothing.
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_binary.h"
#include "tools/tools_support.h"

namespace tooltest {
namespace {

class Progress : public ToolRun {
 protected:
  // Runs the tool with standard output and standard error on a terminal; what the terminal got.
  std::string onTerminal(std::vector<std::string> args, int& exitCode) {
    testsupport::ChildSetup setup;
    setup.argv = {testsupport::trolldypBinary()};
    setup.argv.insert(setup.argv.end(), args.begin(), args.end());
    setup.directory = folder_;
    setup.terminal = winsize{};
    testsupport::ChildProcess child;
    if (!child.start(setup)) return {};
    std::string seen;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(child.terminal(), chunk, sizeof chunk);
      if (n <= 0) break;  // EIO once the child has closed the terminal
      seen.append(chunk, static_cast<std::size_t>(n));
    }
    exitCode = child.wait();
    return seen;
  }
};

TEST_F(Progress, TheLineShowsOnATerminalOnly) {
  int code = -1;
  const std::string shown = onTerminal(
      {"render", "--threads", "2", "--size", "300x200", "--max-iter", "50", "-o", "p.png"}, code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(shown.find("\rrows 200/200 100.0%  elapsed 0:0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("left 0:00"), std::string::npos) << shown;

  EXPECT_EQ(
      onTerminal({"render", "--threads", "2", "--quiet", "--size", "300x200", "-o", "q.png"}, code),
      "");
  EXPECT_EQ(code, 0);
  const e2e::RunResult piped =
      run({"render", "--threads", "2", "--size", "300x200", "-o", "r.png"});
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace tooltest
