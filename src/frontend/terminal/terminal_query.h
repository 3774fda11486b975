// What the terminal says about itself when asked at start-up: whether it draws sixel graphics
// (its primary device attributes, DA1, list 4) and the size of a character cell in pixels
// (xterm's CSI 16 t). A terminal that does not answer within kQueryTimeoutMs has neither.
//
// The DA1 question goes last: every terminal that answers anything answers it, so its answer
// ends the wait. Bytes typed meanwhile are handed back for the key decoder.
#pragma once

#include <string>

namespace frontend::terminal {

inline constexpr int kQueryTimeoutMs = 200;

struct TerminalAnswers {
  bool answered = false;  // DA1 came back
  bool sixel = false;
  int cellWidth = 0;  // pixels, 0 when not told
  int cellHeight = 0;
  std::string typed;  // other bytes that arrived meanwhile
};

// Asks and waits (the terminal must be open, see tty.h).
TerminalAnswers queryTerminal();

// Reads the answers out of `bytes` (exposed for tests).
TerminalAnswers parseAnswers(const std::string& bytes);

}  // namespace frontend::terminal
