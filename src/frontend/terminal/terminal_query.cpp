/*
 * Sends both questions in one write, gathers bytes until the DA1 answer is complete or the time is
 * up, then sorts them in a single pass into answers and typed keys. Whatever arrived is parsed
 * even after a timeout, so early keystrokes are not lost.
 */
#include "frontend/terminal/terminal_query.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include "frontend/terminal/tty.h"

namespace frontend::terminal {
namespace {

// Empty parameters count as 0, so the result has at least one element: "6;;8" gives 6, 0, 8.
std::vector<int> numbers(const std::string& text) {
  std::vector<int> out(1, 0);
  for (char c : text) {
    if (c >= '0' && c <= '9') out.back() = out.back() * 10 + (c - '0');
    else if (c == ';') out.push_back(0);
    // Capped after each character, so that a long row of digits cannot overflow the int.
    if (out.back() > 100000) out.back() = 100000;
  }
  return out;
}

// Whether `bytes` holds a complete DA1 answer.
bool hasDeviceAttributes(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string::npos;
       at = bytes.find("\x1b[?", at + 1)) {
    std::size_t i = at + 3;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    // An answer cut off before its 'c' does not count, and the wait goes on for the rest.
    if (i < bytes.size() && bytes[i] == 'c') return true;
  }
  return false;
}

}  // namespace

TerminalAnswers parseAnswers(const std::string& bytes) {
  TerminalAnswers answers;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes.compare(i, 2, "\x1b[") == 0) {
      std::size_t j = i + 2;
      const bool privateMarker = j < bytes.size() && bytes[j] == '?';
      if (privateMarker) ++j;
      const std::size_t paramsStart = j;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
      if (j < bytes.size()) {
        const std::string params = bytes.substr(paramsStart, j - paramsStart);
        const std::vector<int> values = numbers(params);
        if (privateMarker && bytes[j] == 'c') {
          answers.answered = true;
          // The first number is the terminal's class, not a feature, so the search for 4 starts at
          // the second.
          for (std::size_t k = 1; k < values.size(); ++k)
            if (values[k] == 4) answers.sixel = true;
          i = j + 1;
          continue;
        }
        // The height comes before the width: "6;16;8" is a cell 8 wide and 16 high.
        if (!privateMarker && bytes[j] == 't' && values.size() == 3 && values[0] == 6) {
          answers.cellHeight = values[1];
          answers.cellWidth = values[2];
          i = j + 1;
          continue;
        }
      }
    }
    // Only one byte is passed on before looking again, so an arrow key's sequence ends up whole in
    // `typed`.
    answers.typed += bytes[i++];
  }
  return answers;
}

TerminalAnswers queryTerminal() {
  using Clock = std::chrono::steady_clock;
  if (!tty::write("\x1b[16t\x1b[c")) return {};
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  std::string bytes;
  std::uint8_t buffer[256];
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    // The cast rounds down; the extra millisecond keeps a remainder below 1 ms from becoming a
    // zero timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    const std::size_t n = tty::read(buffer, sizeof buffer, int(left) + 1);
    bytes.append(reinterpret_cast<const char*>(buffer), n);
    if (hasDeviceAttributes(bytes)) break;
    // With a signal pending, read() returns 0 at once, and the loop would spin until the deadline.
    if (n == 0 && tty::pendingSignal() != 0) break;
  }
  return parseAnswers(bytes);
}

}  // namespace frontend::terminal
