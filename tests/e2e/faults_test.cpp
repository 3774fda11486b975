// Faults tried on the built binary: a full disk (a lowered file size limit) on a save, an
// overwrite, a snapshot and a dump. Each ends with the program's own message or one line on
// standard error, and nothing on the disk changes except by a write that completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

using Faults = TrolldypRun;

const std::string kWriteFailure = " Feil under skriving til datafil. Trykk ESC";

// The whole picture does not fit under the limit: saved as a new file or over GOOD.TDP (J at the
// overwrite question), the save reports the write failure and the folder holds what it held.
TEST_F(Faults, AFullDiskOnASaveOrAnOverwriteLeavesTheFolderAsItWas) {
  const RunResult first = runScript("{Esc}V{poll 1}{Esc}{Esc}Lgood{Enter}A");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Bytes good = readBytes(path("GOOD.TDP"));
  ASSERT_GT(good.size(), kFileHeaderSize);
  ASSERT_LT(good.size(), 4096u);

  const struct {
    const char* what;
    const char* keys;
  } cases[] = {
      {"a new file", "{Esc}V{Esc}Lbig{Enter}"},
      {"over an earlier file", "{Esc}V{Esc}Lgood{Enter}J"},
  };
  fileSizeLimit = 8192;  // the whole picture takes some 17 KB
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runScript(c.keys);
    EXPECT_EQ(r.exitCode, 3) << r.err;  // the script is used up at the error box
    EXPECT_NE(r.out.find(kWriteFailure), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"GOOD.TDP"});
    EXPECT_EQ(readBytes(path("GOOD.TDP")), good);
  }
}

// A snapshot or dump the disk cannot take ends the run with exit code 2 and one line on standard
// error; an earlier file of that name stays as it was and no temporary file is left.
TEST_F(Faults, AFullDiskOnASnapshotOrADumpKeepsTheEarlierFile) {
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"a.png", "{Esc}V{snap a.png}"},
      {"a.json", "{Esc}V{dump a.json}"},
  };
  fileSizeLimit = 1024;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path(c.name), Bytes{'o', 'l', 'd'});
    const RunResult r = runScript(c.keys);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, std::string("trolldyp: cannot write ") + c.name + ": File too large\n");
    EXPECT_EQ(readBytes(path(c.name)), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{c.name});
    std::filesystem::remove(path(c.name));
  }
}

}  // namespace
}  // namespace e2e
