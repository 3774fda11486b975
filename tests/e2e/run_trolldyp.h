// Runs the built trolldyp binary in a fresh temporary folder and collects what it leaves: exit
// code, standard output, standard error, files written.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/test_binary.h"

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TrolldypRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trolldyp-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs trolldyp with these arguments in the test's folder, without a display to open.
  RunResult run(const std::vector<std::string>& args) { return finish(start(args)); }

  // Starts trolldyp as run() does and returns at once with its process id (-1 on failure).
  pid_t start(const std::vector<std::string>& args) {
    testsupport::ChildSetup setup;
    setup.argv = {binary.empty() ? testsupport::trolldypBinary() : binary};
    setup.argv.insert(setup.argv.end(), args.begin(), args.end());
    setup.directory = folder_;
    setup.out = outPath().string();
    setup.err = errPath().string();
    if (fileSizeLimit > 0) setup.fileSizeLimit = fileSizeLimit;  // a full disk
    setup.asNobody = asNobody;
    for (const auto& [name, value] : environment_) setup.environment[name] = value;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      setup.environment[name] = "";
    if (!child_.start(setup)) return -1;
    return child_.pid();
  }

  // Waits for the run start() began and collects what it left; a run ended by a signal gives
  // 128 + the signal's number as its exit code.
  RunResult finish(pid_t child) {
    RunResult result;
    if (child < 0 || child != child_.pid()) {
      ADD_FAILURE() << "could not run " << testsupport::trolldypBinary();
      return result;
    }
    result.exitCode = child_.wait();
    result.out = readText(outPath());
    result.err = readText(errPath());
    std::filesystem::remove(outPath());
    std::filesystem::remove(errPath());
    return result;
  }

  // A headless run with a key script and any further options.
  RunResult runScript(const std::string& script, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"--display", "none", "--keys", script});
    return run(options);
  }

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

  // The program the runs start; empty: the trolldyp the tests are for.
  std::string binary;
  // When above 0: the file size limit (bytes) of the runs, standing for a full disk.
  rlim_t fileSizeLimit = 0;
  // Runs as the user nobody when the tests run as root, so that file permissions bind.
  bool asNobody = false;

  std::filesystem::path folder_;
  // Variables set for the runs (on top of the test's own environment).
  std::vector<std::pair<std::string, std::string>> environment_;

 private:
  std::filesystem::path outPath() const { return folder_.string() + ".stdout"; }
  std::filesystem::path errPath() const { return folder_.string() + ".stderr"; }

  testsupport::ChildProcess child_;
};

}  // namespace e2e
