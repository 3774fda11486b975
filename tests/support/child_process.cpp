/*
 * Launches a test's child program and tracks it until it has been reaped. ChildProcess::start
 * forks, with or without a pseudo-terminal; the child applies its ChildSetup in becomeProgram and
 * either turns into the program or exits with a kChild code. In the parent, running and both waits
 * go through reap, which stores the exit code and peak memory and sets pid_ back to -1. That value
 * means there is no child left to signal or wait for, so start and the destructor can call kill at
 * any time.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

constexpr uid_t kNobody = 65534;

void redirect(int fd, const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) ::_exit(kChildNoStream);
  ::dup2(file, fd);
  ::close(file);
}

// The program starts with the signals as a shell started from a terminal gives them: default
// actions and nothing blocked, whatever the test runner inherited (nohup ignores SIGHUP, some CI
// runners block or ignore others), so that a test of the program's signal handling sees the
// program's own.
void defaultSignals() {
  for (const int number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ, SIGTTOU, SIGTTIN})
    ::signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child: becomes the program, or ends with one of the kChild codes.
[[noreturn]] void becomeProgram(const ChildSetup& setup) {
  defaultSignals();
  // The folder is changed before the redirections, so relative out and err paths are resolved
  // inside it.
  if (!setup.directory.empty() && ::chdir(setup.directory.c_str()) != 0) ::_exit(kChildNoDirectory);
  if (!setup.out.empty()) redirect(STDOUT_FILENO, setup.out);
  if (!setup.err.empty()) redirect(STDERR_FILENO, setup.err);
  if (setup.fileSizeLimit) {
    // SIGXFSZ ignored survives the exec.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = *setup.fileSizeLimit;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
      limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kChildNoLimit);
  }
  // Groups go before the user: once setuid has given up root, setgroups and setgid would be
  // refused. The output files are already open by now, so they may lie where nobody cannot write.
  if (setup.asNobody && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(kChildNoUser);
  }
  for (const auto& [name, value] : setup.environment) {
    if (value.empty()) ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), value.c_str(), 1);
  }
  if (setup.beforeExec) setup.beforeExec();
  // execvp takes non-const pointers, so argv points into these copies, which must stay alive and
  // unresized until the call. An empty setup.argv leaves only the null terminator and ends in
  // kChildNoExec.
  std::vector<std::string> copies = setup.argv;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (!argv.empty() && argv[0]) ::execvp(argv[0], argv.data());
  ::_exit(kChildNoExec);
}

// Follows the shell's convention: a child killed by SIGKILL (9) gives 137.
int exitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::~ChildProcess() {
  kill();
  closeTerminal();
}

bool ChildProcess::start(const ChildSetup& setup) {
  kill();
  closeTerminal();
  code_.reset();
  maxRssKB_ = 0;
  if (setup.terminal) {
    winsize size = *setup.terminal;
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
  } else {
    pid_ = ::fork();
  }
  if (pid_ < 0) return false;
  if (pid_ == 0) becomeProgram(setup);
  return true;
}

// With WNOHANG, wait4 returns 0 while the child runs. If wait4 fails, the child counts as ended
// but code_ stays empty, which wait() reports as -1.
bool ChildProcess::reap(bool block) {
  if (pid_ < 0) return true;
  int status = 0;
  rusage usage{};
  const pid_t done = ::wait4(pid_, &status, block ? 0 : WNOHANG, &usage);
  if (done == 0) return false;
  if (done == pid_) {
    code_ = exitCodeOf(status);
    maxRssKB_ = usage.ru_maxrss;
  }
  pid_ = -1;
  return true;
}

bool ChildProcess::running() { return !reap(false); }

// A timeout leaves the child running, so the caller may wait again or kill it.
std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return code_;
}

int ChildProcess::wait() {
  reap(true);
  return code_.value_or(-1);
}

void ChildProcess::signal(int number) {
  if (pid_ > 0) ::kill(pid_, number);
}

void ChildProcess::kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  reap(true);
  // The 137 of our own SIGKILL is not kept as a result; a child reaped earlier keeps its code,
  // because of the early return above.
  code_.reset();
}

void ChildProcess::closeTerminal() {
  if (terminal_ >= 0) ::close(terminal_);
  terminal_ = -1;
}

std::optional<int> runToEnd(ChildSetup setup, std::chrono::milliseconds timeout) {
  setup.out = setup.err = "/dev/null";
  ChildProcess child;
  if (!child.start(setup)) return std::nullopt;
  // On a timeout, the destructor of child kills the program.
  return child.wait(timeout);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
