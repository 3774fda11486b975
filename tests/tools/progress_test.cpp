// The render tool's progress line: on a terminal it counts the rows in place; with --quiet, or
// when standard error is not a terminal, nothing.
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_binary.h"
#include "tools/progress.h"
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

// After --resume the rows of the file are no part of this run's pace: 10 rows in 2 s with 50 left
// is 10 s to go, not the third of a second that counting the file's 290 rows would promise.
TEST(ProgressPace, TheTimeLeftCountsOnlyThisRunsRows) {
  EXPECT_DOUBLE_EQ(tools::secondsLeft(2.0, 300, 290, 350), 10.0);
  EXPECT_DOUBLE_EQ(tools::secondsLeft(2.0, 300, 0, 350), 2.0 * 50 / 300);
  EXPECT_DOUBLE_EQ(tools::secondsLeft(4.0, 350, 100, 350), 0.0);
  EXPECT_LT(tools::secondsLeft(1.0, 290, 290, 350), 0);  // nothing done yet: unknown
}

TEST_F(Progress, AResumedPictureCountsOnFromItsRows) {
  savePicture(true);
  int code = -1;
  const std::string shown =
      onTerminal({"render", "--threads", "2", "--resume", "TEST.TDP", "-o", "R.TDP"}, code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(shown.find("\rrows 350/350 100.0%"), std::string::npos) << shown;
  // The count goes on from the file's one row.
  const std::size_t first = shown.find("\rrows ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_GE(std::stoi(shown.substr(first + 6)), 2) << shown;
}

}  // namespace
}  // namespace tooltest
