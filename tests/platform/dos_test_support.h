// Helpers for the tests of the keyboard, printer, DOS and run-time services: a fixture that
// boots a fresh machine on a drive of a fresh temporary folder (the process's current directory is
// never changed), and host file helpers that reach the folder by path.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/folder_drive.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace dostest {

class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trolldyp-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    drive_ = host::FolderDrive::open(dir_.string());
    ASSERT_TRUE(drive_);
    boot();
  }

  void TearDown() override {
    dos::closeAllFiles();
    pc::boot({});  // closes the printer file of the machine under test
    drive_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The machine the fixture boots (on the folder's drive); tests may override.
  virtual pc::MachineConfig config() const { return {}; }

  // Boots a fresh machine of config() on the folder's drive.
  void boot() const {
    pc::MachineConfig c = config();
    c.drive = drive_;
    pc::boot(c);
  }

  // The host path of a name in the folder.
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  void writeHostFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(at(name), std::ios::binary);
    out << bytes;
  }

  std::string readHostFile(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The names in the temporary directory, sorted.
  std::vector<std::string> hostNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  std::shared_ptr<host::FolderDrive> drive_;
};

}  // namespace dostest
