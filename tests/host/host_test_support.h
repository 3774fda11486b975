// What the host room's tests share: a fresh temporary folder, opened as a host::Folder, that the
// tests reach by path (the process's current directory is never changed), and host file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/folder.h"

namespace hosttest {

using Names = std::vector<std::string>;

class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trolldyp-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    auto opened = host::Folder::open(dir_.string());
    ASSERT_TRUE(opened);
    folder_ = std::move(*opened);
  }

  void TearDown() override {
    folder_ = host::Folder();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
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

  // The names in a folder below the temporary one ("" for itself), sorted.
  Names hostNames(const std::string& below = "") const {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / below))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  host::Folder folder_;
};

}  // namespace hosttest
