// Key scripts: the text that types keys into the virtual PC (`--keys`, `--keys-file`).
//
// Each character types itself (UTF-8 in the script, a code page 865 byte on the PC, with the scan
// code of a standard US keyboard; characters above 7Fh carry scan code 0). `{Name}` is a named
// keystroke of the key catalogue (key_catalogue.h), `{c}` types the single character c (`{{}` a
// brace, `{ }` a blank), `{key HHHH}` a raw BIOS keystroke word. `{ScrollLock}`, `{poll N}`, `{snap
// FILE}` and `{dump FILE}` are actions. Line breaks (CR, LF) are ignored, so a script file may span
// lines; a tab character types Tab. Names are matched exactly, upper and lower case as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class TokenKind {
  Keystroke,   // enters the keyboard buffer
  ScrollLock,  // toggles the Scroll Lock flag
  Snap,        // writes a PNG of the screen to `path`
  Dump,        // writes the machine state as JSON to `path`
};

struct ScriptToken {
  TokenKind kind = TokenKind::Keystroke;
  std::uint16_t keystroke = 0;  // scan code high byte, character low byte
  // Keystrokes after {poll N}: the number of key checks at which the keystroke enters.
  std::optional<std::uint32_t> pollChecks;
  std::string path;       // Snap and Dump: the file, as written in the script
  int writtenTokens = 1;  // tokens of the script this stands for ({poll N}x counts two)
};

// The largest N that {poll N} accepts.
inline constexpr std::uint32_t kMaxPollChecks = 1000000000;

// Parses a script. On a fault returns nothing and a one-line message that names the fault and
// its position (1-based, in characters of the script).
std::optional<std::vector<ScriptToken>> parseKeyScript(std::string_view script, std::string& error);

}  // namespace frontend
