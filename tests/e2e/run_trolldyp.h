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

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_binary.h"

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
    const std::filesystem::path outPath = folder_.string() + ".stdout";
    const std::filesystem::path errPath = folder_.string() + ".stderr";
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(folder_.c_str()) != 0) ::_exit(120);
      const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0) ::_exit(121);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (fileSizeLimit > 0) {
        // A full disk: writes beyond the limit fail short (SIGXFSZ ignored survives the exec).
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(123);
      }
      // Permissions do not bind root: such a run becomes the user nobody.
      if (asNobody && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
          ::_exit(124);
      }
      for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::unsetenv("SDL_VIDEODRIVER");
      std::vector<char*> argv;
      std::string program = testsupport::trolldypBinary();
      argv.push_back(program.data());
      std::vector<std::string> copies = args;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(122);
    }
    return child;
  }

  // Waits for a run start() began and collects what it left; a run ended by a signal gives
  // 128 + the signal's number as its exit code.
  RunResult finish(pid_t child) {
    const std::filesystem::path outPath = folder_.string() + ".stdout";
    const std::filesystem::path errPath = folder_.string() + ".stderr";
    RunResult result;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "could not run " << testsupport::trolldypBinary();
      return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readText(outPath);
    result.err = readText(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
  }

  // A headless run with a key script and any further options.
  RunResult runScript(const std::string& script, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"--display", "none", "--keys", script});
    return run(options);
  }

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

  // When above 0: the file size limit (bytes) of the runs, standing for a full disk.
  rlim_t fileSizeLimit = 0;
  // Runs as the user nobody when the tests run as root, so that file permissions bind.
  bool asNobody = false;
  static constexpr uid_t kNobody = 65534;

  std::filesystem::path folder_;
  // Variables set for the runs (on top of the test's own environment).
  std::vector<std::pair<std::string, std::string>> environment_;
};

}  // namespace e2e
