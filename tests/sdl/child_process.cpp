/*
 * Forks and execs programs, then polls waitpid until they end or their time is up. In
 * ChildProcess, pid_ is positive while a child is still to be reaped and -1 otherwise. running()
 * reaps the child and stores status_, which wait() returns after polling it. A step that fails
 * after the fork shows only as exit code 125, 126 or 127, since start() has by then returned true.
 */
#include "sdl/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace sdltest {
namespace {

// Called only in the forked child, so the environment changes never reach the parent.
[[noreturn]] void execChild(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env) {
  for (const auto& [name, value] : env) {
    if (value.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
  // the parent.
  _exit(127);
}

void redirect(int fd, const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) _exit(126);
  dup2(file, fd);
  ::close(file);
}

}  // namespace

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& argv, const std::string& directory,
                         const std::map<std::string, std::string>& env, const std::string& out,
                         const std::string& err) {
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Comes before the redirects, so relative `out` and `err` paths resolve inside `directory`.
    if (chdir(directory.c_str()) != 0) _exit(125);
    redirect(STDOUT_FILENO, out);
    redirect(STDERR_FILENO, err);
    execChild(argv, env);
  }
  status_.reset();
  return true;
}

bool ChildProcess::running() {
  if (pid_ < 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // An exit with 3 stores 3; death by a signal stores nothing.
  status_ =
      (done == pid_ && WIFEXITED(status)) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  // Once reaped, the pid may be reused by the system, so it must not be signalled again.
  pid_ = -1;
  return false;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    // Leaves the child running, so wait() can be called again.
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void ChildProcess::kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // Blocks until the killed child is reaped, leaving no zombie.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  status_.reset();
}

std::optional<int> runToEnd(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env,
                            std::chrono::milliseconds timeout) {
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execChild(argv, env);
  }
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A missing or empty file gives an empty string.
  text << in.rdbuf();
  return text.str();
}

}  // namespace sdltest
