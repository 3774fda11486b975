// Runs the built trolldyp in a pseudo-terminal whose other end is a real terminal emulator
// (libvterm): what the program draws lands in the emulator's cells, what the test types goes
// through the pty as a terminal would send it, and the emulator's own answers (device
// attributes) go back to the program.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace termtest {

struct EmulatorCell {
  std::string text;  // UTF-8, a blank for an empty cell
  bool defaultForeground = false;
  bool defaultBackground = false;
  unsigned foreground = 0;  // 0xRRGGBB
  unsigned background = 0;
  int foregroundIndex = -1;  // the colour's index when the program chose one of a table
  int backgroundIndex = -1;
  bool underline = false;
};

class PtyTerminal {
 public:
  PtyTerminal(int rows, int columns);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Starts `trolldyp args` in `folder` with these environment variables added (TERM and
  // COLORTERM as given, else xterm-256color and truecolor). Standard error goes to
  // folder/stderr.txt.
  bool start(const std::vector<std::string>& args, const std::filesystem::path& folder,
             const std::map<std::string, std::string>& environment = {});
  // With `asJob`, the program runs as a shell runs a job: in a process group of its own (the
  // terminal's foreground group) below a parent that waits for it, so that it can be stopped.
  // signal() goes to the program; wait() returns its exit code through the parent.
  bool startAsJob(const std::vector<std::string>& args, const std::filesystem::path& folder);

  // Feeds what the program writes into the emulator for `ms` milliseconds.
  void pump(int ms);
  // Pumps until `done` holds and no output came for `quietMs`, at most `timeoutMs`. Returns
  // whether `done` held.
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000, int quietMs = 250);
  // Bytes that reach the emulator as if the program had written them.
  void feedForTest(const std::string& bytes) { feed(bytes.data(), bytes.size()); }
  // Writes bytes into the terminal as typed.
  void type(const std::string& bytes);
  // A key as the emulator encodes it.
  void key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void character(char32_t c, VTermModifier modifiers = VTERM_MOD_NONE);
  // Changes the size of the emulator and the pty (the program receives SIGWINCH).
  void resize(int rows, int columns);
  void signal(int number);
  // Closes the terminal's side of the pty, as when a terminal window is closed.
  void closeMaster();
  // Waits for the program to end, pumping its output. Returns its exit code, 128 + the signal
  // that ended it, or -1 when it is still running after `timeoutMs` (it is then killed).
  int wait(int timeoutMs = 10000);
  bool running() const { return running_; }
  // Whether the program still runs, asked of the process now (running() knows its end only once
  // wait() has seen it); wait() then gives its exit code at once.
  bool stillRunning();

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  EmulatorCell cell(int row, int column) const;
  std::string rowText(int row) const;
  VTermPos cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }
  bool altScreen() const { return altScreen_; }
  const std::string& title() const { return title_; }
  int bells() const { return bells_; }
  // Every byte the program wrote.
  const std::string& output() const { return output_; }
  // The pty's settings now, and as they were before the program started.
  termios settings() const;
  const termios& initialSettings() const { return initial_; }

 private:
  static void onOutput(const char* bytes, size_t length, void* user);
  static int onProperty(VTermProp prop, VTermValue* value, void* user);
  static int onBell(void* user);
  static int onDamage(VTermRect, void*) { return 1; }
  void feed(const char* bytes, std::size_t length);
  bool readOnce(int timeoutMs);
  bool launch(const std::vector<std::string>& args, const std::filesystem::path& folder,
              const std::map<std::string, std::string>& environment, bool asJob);

  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;  // the terminal's side, which child_ holds
  testsupport::ChildProcess child_;
  bool running_ = false;   // started, and its end not yet seen
  pid_t programPid_ = -1;  // the program itself, when it runs under the job-controlling parent
  int exitCode_ = -1;
  termios initial_{};
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool altScreen_ = false;
  std::string title_;
  int bells_ = 0;
  std::string output_;
};

}  // namespace termtest
