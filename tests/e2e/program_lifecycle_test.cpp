// Start and end of the running program: the start-up failures with their messages and exit code,
// and quitting, with the save question only for rows computed since the last question.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_support.h"

namespace e2e {
namespace {

using ProgramLifecycle = TrolldypRun;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST_F(ProgramLifecycle, StartupFailuresEndWithTheTitleAndTheMessage) {
  const struct {
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {{"--adapter", "cga"}, "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {{"--adapter", "mono"}, "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {{"--adapter", "ega64", "--rows", "43"},
       "Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"},
      {{"--memory", "100"}, "For lite minne tilgjengelig"},            // the 350 rows
      {{"--memory", "150"}, "For lite minne tilgjengelig"},            // the work buffer
      {{"--memory", "250"}, "Ikke nok minne til filpakkefunksjoner"},  // the compression tables
      {{"--memory", "250", "--adapter", "vga", "--rows", "50"},
       "Ikke nok minne til filpakkefunksjoner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options[1]);
    const RunResult r = runScript("x", c.options);
    EXPECT_EQ(r.exitCode, 255);
    // The final screen: the title, its credit line, the message; the blank lines are not written.
    const std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    EXPECT_EQ(out[0], "TROLLDYP v2.01");
    EXPECT_NE(out[1].find("10/8-1992"), std::string::npos);
    EXPECT_EQ(out[2], std::string("Feil: ") + c.message);
    EXPECT_EQ(r.err, "trolldyp: 1 key script tokens were not used\n");  // no key was read
  }
}

TEST_F(ProgramLifecycle, QuittingAsksOnlyAfterRowsWereComputed) {
  const std::string start = std::string(kAfterAbout) + kFirstRowOnly + "{Esc}";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"nothing computed", std::string(kAfterAbout) + "A"},
      {"rows computed, then the reset asked", start + "RN" + "A"},
      {"rows computed, then the committed zoom asked",
       std::string(kAfterAbout) + kFirstRowOnly + "{Enter}n" + "A"},
      // The reset did not go ahead and the picture is still unsaved, so quitting asks (N).
      {"yes, then Esc in the name dialog", start + "Rj{Esc}" + "AN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = runScript(c.script);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");  // every key was used, and no question waited for more
    EXPECT_EQ(r.out, "");  // shutdown set the text mode again: the final screen is blank
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(ProgramLifecycle, QuittingWithNewRowsAsksAndYesSaves) {
  // Rows computed after the last question make the quit ask again; Esc is no answer to it.
  const RunResult r = runScript(std::string(kAfterAbout) + kFirstRowOnly + "{Esc}RN" +
                                kFirstRowOnly + "{Esc}A{dump q.json}{Esc}{Enter}Jtest{Enter}");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Dump q(path("q.json"));
  EXPECT_EQ(q.text(11, 8, 37), " Bildet er ikke lagret. Lagre? (J/N) ");
  EXPECT_TRUE(std::filesystem::exists(path("TEST.TDP")));
  // Header and compressed body of the one computed row.
  EXPECT_GT(std::filesystem::file_size(path("TEST.TDP")), 66u);
}

}  // namespace
}  // namespace e2e
