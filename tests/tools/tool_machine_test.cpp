// The tools' machine in this process: a picture written to a host path and read back through the
// program's own file code on a drive in memory, with nothing but the output in the folder and the
// current directory untouched; and a machine booted by anyone else in between is replaced, not
// taken for the tools'.
#include "tools/tool_machine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/common/exit_codes.h"
#include "picture/picture.h"
#include "platform/machine.h"
#include "tools/tool_common.h"

namespace {

namespace fs = std::filesystem;

class ToolMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "trolldyp-toolmachine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    pc::boot({});  // the next test's machine is not the tools'
    fs::remove_all(folder_);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(folder_))
      all.push_back(entry.path().filename().string());
    return all;
  }
  fs::path folder_;
};

TEST_F(ToolMachine, APictureWrittenAndReadBackAfterAnotherBootIsTheSame) {
  const fs::path here = fs::current_path();
  tools::bootToolMachine(1);
  picture.maxIter = 99;
  picture.linesDone = 2;
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < kRowBytes; ++i) picture.rows[r]->bytes[i] = std::uint8_t(r * 16 + i);
  const std::string path = (folder_ / "a picture.tdp").string();
  tools::writePictureFile(path);
  EXPECT_EQ(names(), std::vector<std::string>{"a picture.tdp"});

  pc::boot({});  // someone else's machine, on the current directory's drive
  const tools::PictureFileReport report = tools::readPictureFile(path);
  EXPECT_EQ(report.error, nullptr);
  EXPECT_EQ(pc::machine().purpose, "tools");
  EXPECT_EQ(picture.maxIter, 99);
  EXPECT_EQ(picture.linesDone, 2);
  for (int i = 0; i < kRowBytes; ++i) ASSERT_EQ(picture.rows[1]->bytes[i], std::uint8_t(16 + i));
  EXPECT_EQ(names(), std::vector<std::string>{"a picture.tdp"});
  EXPECT_EQ(fs::current_path(), here);

  // A file that is not there is the host's refusal, named.
  try {
    tools::readPictureFile((folder_ / "none.tdp").string());
    ADD_FAILURE() << "no failure";
  } catch (const tools::ToolFailure& failure) {
    EXPECT_EQ(failure.code, exitcode::kFileFailed);
    EXPECT_NE(failure.message.find("cannot read"), std::string::npos) << failure.message;
  }
}

}  // namespace
