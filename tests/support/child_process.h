// One launcher for the tests that run programs: the built trolldyp (end-to-end, tools, window and
// terminal tests) and the helpers of the window tests. The child starts in a folder of its own,
// with environment variables set or removed, its standard output and error in files, optionally a
// file size limit (a full disk), the user nobody (when the tests run as root), and a
// pseudo-terminal of its own; it is waited for with or without a time limit, and killed if it is
// still running when the object goes.
#pragma once

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ChildSetup {
  std::vector<std::string> argv{};    // argv[0]: the program, a path or a name found on PATH
  std::filesystem::path directory{};  // where it runs; empty: where the test runs
  // Variables set for it; an empty value removes the variable.
  std::map<std::string, std::string> environment{};
  // Files that standard output and standard error go to; empty: the test's own.
  std::string out{}, err{};
  // RLIMIT_FSIZE for it, with SIGXFSZ ignored, so that writes beyond it fail short.
  std::optional<rlim_t> fileSizeLimit{};
  // When the tests run as root: run as the user nobody, so that file permissions bind.
  bool asNobody = false;
  // A pseudo-terminal of this size as its controlling terminal and standard streams (before `out`
  // and `err` are redirected); the test holds the other end, terminal().
  std::optional<winsize> terminal{};
  // Runs in the child last, before the program replaces it.
  std::function<void()> beforeExec{};
};

// Exit codes of a child that could not become the program.
inline constexpr int kChildNoDirectory = 120;
inline constexpr int kChildNoStream = 121;
inline constexpr int kChildNoExec = 122;
inline constexpr int kChildNoLimit = 123;
inline constexpr int kChildNoUser = 124;

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // False when it cannot be started.
  bool start(const ChildSetup& setup);

  bool running();
  // Its exit code, or 128 + the signal that ended it; nothing while it still runs after
  // `timeout`.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  // Waits as long as it runs.
  int wait();
  void signal(int number);
  // Kills it (SIGKILL) and waits for its end.
  void kill();

  pid_t pid() const { return pid_; }
  // The test's end of the pseudo-terminal, or -1.
  int terminal() const { return terminal_; }
  void closeTerminal();
  // The largest resident set of the ended child, in KiB.
  long maxRssKB() const { return maxRssKB_; }

 private:
  // Takes the child's end (blocking or not); true when it ended.
  bool reap(bool block);

  pid_t pid_ = -1;
  int terminal_ = -1;
  std::optional<int> code_;
  long maxRssKB_ = 0;
};

// Runs a program to its end (at most `timeout`), its output discarded; its exit code (as wait()),
// or nothing when it was still running and was killed.
std::optional<int> runToEnd(ChildSetup setup, std::chrono::milliseconds timeout);

std::string readFile(const std::filesystem::path& path);

}  // namespace testsupport
