#include "frontend/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace frontend::terminal::tty {
namespace {

// Alternate screen (which also saves the cursor), the title pushed on xterm's title stack,
// application keypad, cursor hidden, screen cleared.
constexpr char kEnter[] =
    "\x1b[?1049h\x1b[22;0t\x1b=\x1b[?25l\x1b[0m\x1b[2J\x1b[?1000h\x1b[?1002h\x1b[?1006h";
// Colours and attributes off, the terminal's own cursor shape, cursor shown, numeric keypad, the
// title popped, the alternate screen left (the main screen and its cursor come back).
constexpr char kLeave[] =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b>\x1b[23;0t\x1b[?1049l";

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct TtyState {
  bool open = false;
  termios saved{};
  termios raw{};
  int wakePipe[2] = {-1, -1};  // written by the signal handlers, polled by read()
  bool outputLost = false;
  struct sigaction previous[32]{};
  std::terminate_handler previousTerminate = nullptr;
};

TtyState state;
// Shared with the signal handlers.
volatile std::sig_atomic_t restoreNeeded = 0;
volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t resized = 0;

void writeAllRaw(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= std::size_t(n);
  }
}

// Async-signal-safe: gives the terminal back from within a signal handler.
void restoreFromHandler() {
  if (!restoreNeeded) return;
  restoreNeeded = 0;
  const int saved = errno;
  writeAllRaw(kLeave, sizeof kLeave - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.saved);
  errno = saved;
}

// Takes the signal's default action now: the handler's own blocking of it is lifted first, so
// that the signal does not wait until the handler returns.
void takeDefaultAction(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigprocmask(SIG_UNBLOCK, &just, nullptr);
  std::raise(signal);
}

void wake() {
  const int saved = errno;
  if (state.wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(state.wakePipe[1], &byte, 1);
  }
  errno = saved;
}

void onEndingSignal(int signal) {
  // A second signal while the first is still waiting for the program to notice: the program is
  // not listening, so the terminal is given back here and the signal takes its default action.
  if (endingSignal != 0) {
    restoreFromHandler();
    takeDefaultAction(signal);
    return;
  }
  endingSignal = signal;
  wake();
}

void onFatalSignal(int signal) {
  restoreFromHandler();
  takeDefaultAction(signal);
}

void onResize(int) {
  resized = 1;
  wake();
}

// Stopped from outside (SIGTSTP): the terminal is given back while the process is stopped and
// taken over again when it continues, with a full redraw.
void onStop(int) {
  const bool wasOpen = restoreNeeded != 0;
  restoreFromHandler();
  takeDefaultAction(SIGTSTP);
  // Runs on here after SIGCONT.
  struct sigaction again {};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  again.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &again, nullptr);
  if (wasOpen) {
    const int saved = errno;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.raw);
    writeAllRaw(kEnter, sizeof kEnter - 1);
    restoreNeeded = 1;
    errno = saved;
  }
  resized = 1;
  wake();
}

void onTerminate() {
  restoreFromHandler();
  if (state.previousTerminate) state.previousTerminate();
  std::abort();
}

void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &state.previous[signal]);
}

void uninstall(int signal) { sigaction(signal, &state.previous[signal], nullptr); }

void closePipe() {
  for (int& fd : state.wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void drainPipe() {
  char bytes[64];
  while (::read(state.wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

std::string unusableReason() {
  const char* term = std::getenv("TERM");
  if (!term || !*term)
    return "the terminal display needs TERM to name the terminal (TERM is not set)";
  if (std::strcmp(term, "dumb") == 0)
    return "the terminal display needs a terminal that can move its cursor (TERM is dumb)";
  if (!isatty(STDIN_FILENO)) return "the terminal display needs standard input to be a terminal";
  if (!isatty(STDOUT_FILENO)) return "the terminal display needs standard output to be a terminal";
  return {};
}

bool open(std::string& error) {
  if (state.open) return true;
  error = unusableReason();
  if (!error.empty()) return false;
  if (tcgetattr(STDIN_FILENO, &state.saved) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(state.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  state.raw = state.saved;
  cfmakeraw(&state.raw);
  state.raw.c_oflag |= OPOST | ONLCR;  // the final text is written with plain newlines
  state.raw.c_cc[VMIN] = 1;
  state.raw.c_cc[VTIME] = 0;

  endingSignal = 0;
  resized = 0;
  state.outputLost = false;
  for (int s : kEndingSignals) install(s, onEndingSignal);
  for (int s : kFatalSignals) install(s, onFatalSignal);
  install(SIGWINCH, onResize);
  install(SIGTSTP, onStop);
  install(SIGPIPE, SIG_IGN);
  state.previousTerminate = std::set_terminate(onTerminate);

  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.raw) != 0) {
    error = std::string("cannot set the terminal to raw input: ") + std::strerror(errno);
    for (int s : kEndingSignals) uninstall(s);
    for (int s : kFatalSignals) uninstall(s);
    for (int s : {SIGWINCH, SIGTSTP, SIGPIPE}) uninstall(s);
    std::set_terminate(state.previousTerminate);
    closePipe();
    return false;
  }
  state.open = true;
  restoreNeeded = 1;
  write(kEnter);
  return true;
}

void close() {
  if (!state.open) return;
  // Blocked while restoring, so that a signal handler does not restore at the same time.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  restoreFromHandler();
  for (int s : kFatalSignals) uninstall(s);
  for (int s : {SIGWINCH, SIGTSTP, SIGPIPE}) uninstall(s);
  std::set_terminate(state.previousTerminate);
  state.open = false;
  // The ending signals keep their handlers until the process ends: one that arrives while the
  // final screen is printed then ends nothing half done.
  sigprocmask(SIG_SETMASK, &old, nullptr);
  closePipe();
}

bool isOpen() { return state.open; }

bool write(std::string_view bytes) {
  if (state.outputLost) return false;
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, at, left);
    if (n > 0) {
      at += n;
      left -= std::size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    // EIO, EPIPE, ENXIO: the terminal is gone. Nothing more is written to it, and the run ends
    // as after a hang-up.
    state.outputLost = true;
    restoreNeeded = 0;
    if (endingSignal == 0) endingSignal = SIGHUP;
    return false;
  }
  return true;
}

std::size_t read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) {
  if (!state.open || capacity == 0) return 0;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wakePipe[0], POLLIN, 0}};
  if (endingSignal != 0 || resized) return 0;
  const int ready = poll(fds, 2, timeoutMs);
  if (ready <= 0) return 0;
  if (fds[1].revents) drainPipe();
  if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return 0;
  const ssize_t n = ::read(STDIN_FILENO, buffer, capacity);
  if (n > 0) return std::size_t(n);
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of input or a read error: the terminal hung up.
    if (endingSignal == 0) endingSignal = SIGHUP;
  }
  return 0;
}

Size size() {
  Size s;
  winsize w{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
    s.columns = w.ws_col;
    s.rows = w.ws_row;
    s.pixelWidth = w.ws_xpixel;
    s.pixelHeight = w.ws_ypixel;
  }
  return s;
}

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

int pendingSignal() { return endingSignal; }

void setTitle(std::string_view title) {
  std::string sequence = "\x1b]2;";
  for (char c : title)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) sequence += c;
  sequence += '\x07';
  write(sequence);
}

}  // namespace frontend::terminal::tty
