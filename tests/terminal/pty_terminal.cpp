/*
 * Connects a child process on a pseudo-terminal to a libvterm emulator and lets a test drive both.
 * Output read from the pty is logged and then fed to the emulator, whose callbacks record cursor,
 * title and bell, and whose replies and encoded keys are written back to the pty. Nothing runs in
 * the background: the emulator sees new output only while a test pumps or waits, so a test must do
 * one of these before it looks at cells. The child must be started before keys can reach it.
 */
#include "terminal/pty_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/cp865.h"
#include "support/test_binary.h"

namespace termtest {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the red, green and blue fields, so the colour must already be converted to RGB; red 0,
// green 0, blue 170 gives 0x0000AA.
unsigned packed(const VTermColor& c) {
  return unsigned(c.rgb.red) << 16 | unsigned(c.rgb.green) << 8 | c.rgb.blue;
}

// In the child, before trolldyp starts: forks once more and stays behind as a shell would, with
// the program's process group in the terminal's foreground, until the program ends; its exit code
// is the program's. The program's process id goes to program.pid.
void runAsJob() {
  // Only the new process returns from here, to go on and become the program. Both sides set the
  // process group, so it exists whichever runs first. The new process ignores SIGTTOU while it
  // takes the foreground, since a background process doing so would be stopped, and then restores
  // the default, because an ignored signal stays ignored across exec.
  const pid_t job = ::fork();
  if (job < 0) ::_exit(testsupport::kChildNoExec);
  if (job > 0) {
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    {
      std::ofstream pidFile("program.pid.tmp");
      pidFile << job << "\n";
    }
    // The file is closed by the block above and then renamed into place, so a reader finds either
    // no file or the whole number, never its first digits.
    std::filesystem::rename("program.pid.tmp", "program.pid");
    int status = 0;
    // Repeats when a signal interrupts the wait. Stops are not asked for, so a stopped program
    // keeps this parent waiting; one ended by SIGTERM (15) gives 143.
    while (::waitpid(job, &status, 0) != job) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  ::signal(SIGTTOU, SIG_IGN);
  ::setpgid(0, 0);
  ::tcsetpgrp(STDIN_FILENO, ::getpid());
  ::signal(SIGTTOU, SIG_DFL);
}

}  // namespace

// The emulator keeps pointers to this object and to its callback table, so neither may move while
// it lives.
PtyTerminal::PtyTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.damage = onDamage;
  callbacks_.settermprop = onProperty;
  callbacks_.bell = onBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  child_.kill();
  vterm_free(vterm_);
}

bool PtyTerminal::start(const std::vector<std::string>& args, const std::filesystem::path& folder,
                        const std::map<std::string, std::string>& environment) {
  return launch(args, folder, environment, false);
}

bool PtyTerminal::startAsJob(const std::vector<std::string>& args,
                             const std::filesystem::path& folder) {
  if (!launch(args, folder, {}, true)) return false;
  // The parent writes the program's process id once the program runs.
  const auto file = folder / "program.pid";
  // Up to 500 tries of about 10 ms, some five seconds. Pumping between tries keeps the program's
  // output flowing and its queries answered meanwhile.
  for (int i = 0; i < 500 && programPid_ <= 0; ++i) {
    std::ifstream in(file);
    if (!(in >> programPid_)) programPid_ = -1;
    if (programPid_ <= 0) pump(10);
  }
  return programPid_ > 0;
}

bool PtyTerminal::launch(const std::vector<std::string>& args, const std::filesystem::path& folder,
                         const std::map<std::string, std::string>& environment, bool asJob) {
  testsupport::ChildSetup setup;
  setup.argv = {testsupport::trolldypBinary()};
  setup.argv.insert(setup.argv.end(), args.begin(), args.end());
  // One computing thread unless asked: the tests run beside others that time their threads.
  if (std::find(args.begin(), args.end(), "--threads") == args.end())
    setup.argv.insert(setup.argv.end(), {"--threads", "1"});
  setup.directory = folder;
  setup.err = (folder / "stderr.txt").string();
  setup.environment = {{"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"TERM", "xterm-256color"},
                       {"COLORTERM", "truecolor"},
                       {"TROLLDYP_KEYLOG", ""},
                       {"TROLLDYP_LOG", ""},
                       {"TROLLDYP_TERMINAL_GRAPHICS", ""}};
  // Applied last, so a caller's value replaces a default of the same name.
  for (const auto& [name, value] : environment) setup.environment[name] = value;
  setup.terminal = winsize{};
  setup.terminal->ws_row = static_cast<unsigned short>(rows_);
  setup.terminal->ws_col = static_cast<unsigned short>(columns_);
  if (asJob) setup.beforeExec = runAsJob;
  if (!child_.start(setup)) return false;
  master_ = child_.terminal();
  running_ = true;
  tcgetattr(master_, &initial_);
  return true;
}

void PtyTerminal::onOutput(const char* bytes, size_t length, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  // The emulator's answers and the keys it encodes go to the program.
  while (length > 0 && self->master_ >= 0) {
    // The pty may take only part of the bytes, so the rest is offered again; on an error or a
    // closed terminal what remains is dropped.
    const ssize_t n = ::write(self->master_, bytes, length);
    if (n <= 0) break;
    bytes += n;
    length -= std::size_t(n);
  }
}

int PtyTerminal::onProperty(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = value->number; break;
    case VTERM_PROP_ALTSCREEN: self->altScreen_ = value->boolean != 0; break;
    case VTERM_PROP_TITLE: self->title_ = value->string ? value->string : ""; break;
    default: break;
  }
  // Accepts every property, also those not recorded; libvterm does not store a change that its
  // callback refuses.
  return 1;
}

int PtyTerminal::onBell(void* user) {
  ++static_cast<PtyTerminal*>(user)->bells_;
  return 1;
}

void PtyTerminal::feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  vterm_input_write(vterm_, bytes, length);
  vterm_screen_flush_damage(screen_);
}

bool PtyTerminal::readOnce(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd fd{master_, POLLIN, 0};
  // A hang-up also ends the poll, and the read then fails at once. False therefore means no output
  // for now or none ever again.
  if (::poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  feed(buffer, std::size_t(n));
  return true;
}

void PtyTerminal::pump(int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // The division drops fractions, so the added millisecond keeps a remainder of 0.6 ms from
    // becoming a poll that does not wait. The short sleep below does the same when reads fail at
    // once.
    if (!readOnce(int(left) + 1)) {
      if (!running_) return;
      ::usleep(1000);
    }
  }
}

bool PtyTerminal::pumpUntil(const std::function<bool()>& done, int timeoutMs, int quietMs) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Clock::time_point lastOutput = Clock::now();
  while (Clock::now() < end) {
    if (readOnce(20)) {
      lastOutput = Clock::now();
      continue;
    }
    // The condition is tested only after a 20 ms read brought nothing, so it never sees a screen
    // with more output already waiting. Even a silent program takes the full quiet time; at the
    // timeout the condition alone decides.
    if (done() && Clock::now() - lastOutput >= std::chrono::milliseconds(quietMs)) return true;
  }
  return done();
}

void PtyTerminal::type(const std::string& bytes) { onOutput(bytes.data(), bytes.size(), this); }

void PtyTerminal::key(VTermKey key, VTermModifier modifiers) {
  // The encoding follows the modes the program has set, such as cursor key mode; the bytes come
  // back through onOutput.
  vterm_keyboard_key(vterm_, key, modifiers);
}

void PtyTerminal::character(char32_t c, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, std::uint32_t(c), modifiers);
}

void PtyTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes first, so that the redraw prompted by the pty's new size lands in a grid
  // of that size.
  vterm_set_size(vterm_, rows, columns);
  vterm_screen_flush_damage(screen_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::closeMaster() {
  child_.closeTerminal();
  // The descriptor belongs to child_; with -1 here, reads and writes do nothing instead of using a
  // closed number.
  master_ = -1;
}

void PtyTerminal::signal(int number) {
  if (programPid_ > 0) ::kill(programPid_, number);
  else child_.signal(number);
}

bool PtyTerminal::stillRunning() {
  if (running_ && !child_.running()) {
    running_ = false;
    exitCode_ = child_.wait();
  }
  return running_;
}

int PtyTerminal::wait(int timeoutMs) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (running_) {
    if (!child_.running()) {
      running_ = false;
      exitCode_ = child_.wait();
      break;
    }
    if (Clock::now() >= end) {
      child_.kill();
      running_ = false;
      return -1;
    }
    // Reading while waiting matters: a program blocked on a full pty would never reach its end.
    readOnce(10);
  }
  // What is still buffered in the pty.
  while (readOnce(20)) {
  }
  return exitCode_;
}

EmulatorCell PtyTerminal::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
  EmulatorCell out;
  if (c.chars[0] == 0) {
    out.text = " ";
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
      cp865::appendUtf8(out.text, char32_t(c.chars[i]));
  }
  out.defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  out.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) out.foregroundIndex = c.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&c.bg)) out.backgroundIndex = c.bg.indexed.idx;
  // Converted as copies, because the conversion overwrites the index and default marks.
  VTermColor fg = c.fg, bg = c.bg;
  vterm_screen_convert_color_to_rgb(screen_, &fg);
  vterm_screen_convert_color_to_rgb(screen_, &bg);
  out.foreground = packed(fg);
  out.background = packed(bg);
  out.underline = c.attrs.underline != 0;
  return out;
}

std::string PtyTerminal::rowText(int row) const {
  std::string text;
  // Empty cells add a blank, so columns keep their place, but å takes two bytes: byte offsets are
  // not column numbers.
  for (int column = 0; column < columns_; ++column) text += cell(row, column).text;
  return text;
}

VTermPos PtyTerminal::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos;
}

termios PtyTerminal::settings() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

}  // namespace termtest
