// The terminal's pictures come from its module (trolldyp-terminal-graphics.so, libchafa's calls),
// looked for only beside the binary's real path: a copy of the binary in a folder without it
// refuses --display terminal in a terminal with one line naming the module, exit code 2, before
// the terminal is taken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_binary.h"
#include "terminal/terminal_support.h"

namespace termtest {
namespace {

class TerminalModule : public TerminalTest {};

#ifndef TROLLDYP_EMULATED
TEST_F(TerminalModule, WithoutItsModuleTheTerminalIsRefusedAndLeftAsItWas) {
  std::filesystem::create_directory(path("bin"));
  const std::filesystem::path binary = path("bin") / "trolldyp";
  std::filesystem::copy_file(std::filesystem::canonical(testsupport::trolldypBinary()), binary);
  testsupport::ChildSetup setup;
  setup.argv = {binary.string(), "--display", "terminal", "--keys", "{Esc}A"};
  setup.directory = folder_;
  setup.err = path("stderr.txt").string();
  setup.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"TERM", "xterm-256color"}};
  setup.terminal = winsize{25, 80, 0, 0};
  testsupport::ChildProcess child;
  ASSERT_TRUE(child.start(setup));
  EXPECT_EQ(child.wait(), 2);
  const std::string err = readFile(path("stderr.txt"));
  const std::string bin = std::filesystem::canonical(path("bin")).string();
  EXPECT_EQ(err.rfind("trolldyp: the terminal cannot show pictures: the module "
                      "trolldyp-terminal-graphics.so is not installed (looked in ",
                      0),
            0u)
      << err;
  EXPECT_NE(err.find(" and " + bin + ")\n"), std::string::npos) << err;
  // Nothing was sent to the terminal: no alternate screen, no title, no query.
  ::fcntl(child.terminal(), F_SETFL, O_NONBLOCK);
  char byte = 0;
  EXPECT_LE(::read(child.terminal(), &byte, 1), 0);
}
#endif

}  // namespace
}  // namespace termtest
