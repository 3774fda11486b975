// Runs a program as a child process with extra environment variables, its output in files, and
// waits for it with a time limit. The child is killed if it is still running when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdltest {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts argv[0] (a path) in `directory` with the environment plus `env` (an empty value removes
  // the variable); standard output and error go to the files `out` and `err`. Returns false when it
  // cannot be started.
  bool start(const std::vector<std::string>& argv, const std::string& directory,
             const std::map<std::string, std::string>& env, const std::string& out,
             const std::string& err);

  bool running();
  // Waits for the exit code; nothing when the child still runs after `timeout` (or was killed by a
  // signal).
  std::optional<int> wait(std::chrono::milliseconds timeout);
  void kill();

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end (at most `timeout`); its exit code, or nothing.
std::optional<int> runToEnd(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env,
                            std::chrono::milliseconds timeout);

std::string readFile(const std::string& path);

}  // namespace sdltest
