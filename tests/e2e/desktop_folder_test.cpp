// Started from the desktop entry (--desktop), TROLLDYP works in the folder TROLLDYP of the user's
// pictures folder, created when missing; a folder that cannot be made leaves it in the current
// directory, with one line on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/run_trolldyp.h"

namespace {

namespace fs = std::filesystem;

class DesktopFolder : public e2e::TrolldypRun {
 protected:
  void SetUp() override {
    TrolldypRun::SetUp();
    home_ = folder_ / "home";
    fs::create_directories(home_);
    environment_ = {{"HOME", home_.string()}, {"XDG_CONFIG_HOME", (home_ / ".config").string()}};
  }

  // Computes the picture, prints it (D in the zoom window) and saves it as BILDE.TDP.
  e2e::RunResult saveAPicture(bool desktop) {
    std::vector<std::string> options;
    if (desktop) options.push_back("--desktop");
    return runScript("{Esc}VD{Esc}LBILDE{Enter}A", options);
  }

  fs::path home_;
};

TEST_F(DesktopFolder, ThePicturesFolderThatXdgNamesHoldsTheFiles) {
  fs::create_directories(home_ / ".config");
  std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const e2e::RunResult r = saveAPicture(true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const fs::path work = home_ / "Bilder" / "TROLLDYP";
  EXPECT_GT(fs::file_size(work / "BILDE.TDP"), 66u);
  EXPECT_GT(fs::file_size(work / "LPT1.PRN"), 1000u);
  EXPECT_FALSE(fs::exists(path("BILDE.TDP")));
  EXPECT_FALSE(fs::exists(path("LPT1.PRN")));
}

TEST_F(DesktopFolder, WithoutAPicturesFolderSetUpItIsPicturesInTheHomeFolder) {
  const e2e::RunResult r = saveAPicture(true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(home_ / "Pictures" / "TROLLDYP" / "BILDE.TDP"));
  EXPECT_FALSE(fs::exists(path("BILDE.TDP")));
}

TEST_F(DesktopFolder, FromAShellTheCurrentDirectoryIsKept) {
  const e2e::RunResult r = saveAPicture(false);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(path("BILDE.TDP")));
  EXPECT_FALSE(fs::exists(home_ / "Pictures"));
}

TEST_F(DesktopFolder, AFolderThatCannotBeMadeLeavesTheCurrentDirectory) {
  std::ofstream(home_ / "Pictures") << "a file where the folder would be";
  const e2e::RunResult r = saveAPicture(true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string folder = (home_ / "Pictures" / "TROLLDYP").string();
  EXPECT_EQ(r.err.rfind("trolldyp: cannot create the folder " + folder, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("; working in the current directory\n"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(fs::exists(path("BILDE.TDP")));
}

}  // namespace
