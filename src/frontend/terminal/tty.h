// The terminal the program was started in, taken over for the run and given back on every way
// out: raw input (no echo, no line editing, no signals from Ctrl-C or Ctrl-Z), the alternate
// screen, the application keypad, a hidden cursor and the window title, all restored by close().
//
// Signals sent from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are recorded and wake a waiting
// read; the frontend ends the run with exit code 128 + the signal at its next event. Output that
// cannot be written (the terminal went away) counts as SIGHUP. Fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, also std::terminate) restore the terminal from the handler itself,
// with async-signal-safe calls only, and then take their default action. SIGWINCH marks the size
// as changed.
//
// Standard input is read, standard output written; both must be terminals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace frontend::terminal::tty {

struct Size {
  int columns = 80;
  int rows = 24;
  int pixelWidth = 0;  // the text area in pixels, 0 when the terminal does not say
  int pixelHeight = 0;
};

// Why the terminal cannot be used, as a one-line message, or empty when it can: TERM unset or
// "dumb", standard input or output not a terminal.
std::string unusableReason();

// Takes the terminal over. On failure returns false with a message; nothing is left changed.
bool open(std::string& error);
// Gives the terminal back: colours, cursor (shape and visibility), keypad, title, alternate
// screen, then the saved termios settings. Does nothing when not open; safe to call again.
void close();
bool isOpen();

// Writes all of `bytes`. Returns false (and records SIGHUP) when the terminal can no longer be
// written; later writes are dropped.
bool write(std::string_view bytes);

// Reads what standard input has, waiting at most `timeoutMs` (0: do not wait, -1: no limit)
// for the first byte. Returns the number of bytes read; 0 after the time, a signal or a resize.
std::size_t read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs);

Size size();
// Whether the terminal's size changed (SIGWINCH) since the last call.
bool takeResize();
// The signal that is to end the run (SIGINT, SIGTERM, SIGHUP, SIGQUIT), or 0.
int pendingSignal();

// Sets the window title (OSC 2).
void setTitle(std::string_view title);

}  // namespace frontend::terminal::tty
