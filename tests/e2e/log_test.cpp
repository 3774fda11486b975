// TROLLDYP_LOG on the built binary: the parts named write their lines to standard error, and the
// run is otherwise the same (standard output, exit code, the file it saves, up to the computing
// time, which depends on the run's speed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

// A saved file without its computing time (4 bytes at offset 26), which depends on the run's speed.
Bytes withoutTime(Bytes file) {
  for (std::size_t i = 26; i < 30 && i < file.size(); ++i) file[i] = 0;
  return file;
}

// Standard output without the status panel's time line.
std::string withoutTimeLine(const std::string& out) {
  std::string kept;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    end = end == std::string::npos ? out.size() : end + 1;
    const std::string line = out.substr(start, end - start);
    if (line.find("Tid:") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

using Log = TrolldypRun;

TEST_F(Log, TheNamedPartsAreLoggedAndTheRunIsTheSame) {
  const std::string script = "{Esc}V{poll 1}{Esc}{Esc}Lgood{Enter}A";
  const RunResult quiet = runScript(script);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  const Bytes saved = readBytes(path("GOOD.TDP"));
  std::filesystem::remove(path("GOOD.TDP"));

  ::setenv("TROLLDYP_LOG", "files,keys", 1);
  const RunResult logged = runScript(script);
  ::unsetenv("TROLLDYP_LOG");
  ASSERT_EQ(logged.exitCode, 0) << logged.err;
  EXPECT_EQ(withoutTimeLine(logged.out), withoutTimeLine(quiet.out));
  EXPECT_EQ(withoutTime(readBytes(path("GOOD.TDP"))), withoutTime(saved));

  for (const char* line : {
           "trolldyp: [keys] keystroke 011Bh stored\n",
           "trolldyp: [keys] keystroke 2267h 'g' stored\n",
           "trolldyp: [files] INT 21h AH=43h attributes of \"GOOD.TDP\": error 2, file not found\n",
           "trolldyp: [files] INT 21h AH=40h write handle ",
       })
    EXPECT_NE(logged.err.find(line), std::string::npos) << line << "in\n" << logged.err;
  EXPECT_EQ(logged.err.find("[ports]"), std::string::npos);
  EXPECT_EQ(logged.err.find("[int]"), std::string::npos);
}

// TROLLDYP_KEYLOG is the older name of TROLLDYP_LOG=keys: the same lines, with one note first.
TEST_F(Log, TheKeyLogIsTheKeysPartUnderItsOlderName) {
  const std::string script = "{Esc}Lx{Esc}A";
  const std::string note =
      "trolldyp: TROLLDYP_KEYLOG is the older name of TROLLDYP_LOG=keys, which it turns on\n";
  ::setenv("TROLLDYP_LOG", "keys", 1);
  const RunResult keys = runScript(script);
  ::unsetenv("TROLLDYP_LOG");
  ASSERT_EQ(keys.exitCode, 0) << keys.err;
  EXPECT_NE(keys.err.find("trolldyp: [keys] keystroke 2D78h 'x' stored\n"), std::string::npos)
      << keys.err;
  EXPECT_EQ(keys.err.find("KEYLOG"), std::string::npos);

  ::setenv("TROLLDYP_KEYLOG", "1", 1);
  const RunResult old = runScript(script);
  ::setenv("TROLLDYP_KEYLOG", "0", 1);
  const RunResult off = runScript(script);
  ::unsetenv("TROLLDYP_KEYLOG");
  ASSERT_EQ(old.exitCode, 0) << old.err;
  EXPECT_EQ(old.err, note + keys.err);
  EXPECT_EQ(off.err, "");
}

}  // namespace
}  // namespace e2e
