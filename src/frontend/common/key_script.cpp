/*
 * Turns a key script's text into tokens in two passes: the UTF-8 is decoded whole into code
 * points, then Parser walks those with one index, so positions in messages count characters and
 * not bytes. Script items end in addKeystroke or addAction, except {poll N}, which leaves a
 * pending count for the next keystroke to take up. The first fault sets the error text and ends
 * the parse without tokens.
 */
#include "frontend/common/key_script.h"

#include <cstdio>

#include "frontend/common/key_catalogue.h"
#include "platform/cp865.h"

namespace frontend {
namespace {

std::string codePointName(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool isLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// Takes digits alone, without a sign or blank. Ten digits is the length of kMaxPollChecks and
// keeps the sum far inside 64 bits, so the range check sees the true value: "4294967297" is
// refused, where 32 bits would wrap it to 1.
std::optional<std::uint32_t> parseCount(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char d : digits) {
    if (d < '0' || d > '9') return std::nullopt;
    value = value * 10 + std::uint64_t(d - '0');
  }
  if (value < 1 || value > kMaxPollChecks) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// Exactly four digits fill the word, so the shift drops none: "1C0D" grows as 1h, 1Ch, 1C0h,
// 1C0Dh.
std::optional<std::uint16_t> parseHexWord(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  std::uint16_t value = 0;
  for (const char d : digits) {
    int nibble = 0;
    if (d >= '0' && d <= '9') nibble = d - '0';
    else if (d >= 'a' && d <= 'f') nibble = d - 'a' + 10;
    else if (d >= 'A' && d <= 'F') nibble = d - 'A' + 10;
    else return std::nullopt;
    value = static_cast<std::uint16_t>(value << 4 | nibble);
  }
  return value;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Good for one parse, as run() moves the tokens out. `error_` refers to the caller's string, which
// must outlive the parser and is written only on a fault.
class Parser {
 public:
  Parser(std::vector<char32_t> characters, std::string& error)
      : chars_(std::move(characters)), error_(error) {}

  std::optional<std::vector<ScriptToken>> run() {
    std::size_t i = 0;
    while (i < chars_.size()) {
      const char32_t c = chars_[i];
      const std::size_t position = i + 1;
      if (isLineBreak(c)) {
        ++i;
      } else if (c != U'{') {
        if (!typeCharacter(c, position)) return std::nullopt;
        ++i;
      } else if (i + 2 < chars_.size() && chars_[i + 2] == U'}' && !isLineBreak(chars_[i + 1])) {
        // This form is tried before the search for a closing brace, so that a brace can itself be
        // the character: {{} types "{" and {}} types "}".
        if (!typeCharacter(chars_[i + 1], position)) return std::nullopt;
        i += 3;
      } else {
        // The search stops at a line break too, so a forgotten brace is reported where it was
        // opened and does not swallow the lines after it.
        std::size_t close = i + 1;
        while (close < chars_.size() && chars_[close] != U'}' && !isLineBreak(chars_[close]))
          ++close;
        if (close >= chars_.size() || chars_[close] != U'}') {
          fail(position, "unclosed {");
          return std::nullopt;
        }
        std::string name;
        for (std::size_t k = i + 1; k < close; ++k) cp865::appendUtf8(name, chars_[k]);
        if (!namedToken(name, position)) return std::nullopt;
        i = close + 1;
      }
    }
    // A count still pending here has no keystroke left to attach to; the message points at the
    // {poll}, not at the script's end.
    if (pendingPoll_) {
      fail(pollPosition_, "{poll} must be followed by a keystroke");
      return std::nullopt;
    }
    return std::move(tokens_);
  }

 private:
  // Records the fault's message; returns false for the caller to pass on.
  bool fail(std::size_t position, const std::string& what) {
    error_ = "key script, position " + std::to_string(position) + ": " + what;
    return false;
  }

  bool typeCharacter(char32_t c, std::size_t position) {
    // Relies on the catalogue giving Tab a keystroke, as the result is used unchecked.
    if (c == U'\t') return addKeystroke(*keys::characterKeystroke('\t'));
    const auto byte = cp865::fromUnicode(c);
    if (!byte)
      return fail(position, "the character " + codePointName(c) + " is not in code page 865");
    const auto keystroke = keys::characterKeystroke(*byte);
    if (!keystroke)
      return fail(position, "the control character " + codePointName(c) +
                                " cannot be typed as it is; use a named key or {key HHHH}");
    return addKeystroke(*keystroke);
  }

  // Merges a pending {poll N} into the keystroke: {poll 3}x becomes one token with pollChecks 3
  // that counts as two written tokens, so a count of unused tokens matches the script's text.
  bool addKeystroke(std::uint16_t keystroke) {
    ScriptToken token;
    token.keystroke = keystroke;
    if (pendingPoll_) {
      token.pollChecks = pendingPoll_;
      token.writtenTokens = 2;
      pendingPoll_.reset();
    }
    tokens_.push_back(std::move(token));
    return true;
  }

  // An action cannot carry a poll count, so a pending one is a fault here and is not kept for a
  // later keystroke.
  bool addAction(TokenKind kind, std::string path) {
    if (pendingPoll_) return fail(pollPosition_, "{poll} must be followed by a keystroke");
    ScriptToken token;
    token.kind = kind;
    token.path = std::move(path);
    tokens_.push_back(std::move(token));
    return true;
  }

  bool namedToken(const std::string& name, std::size_t position) {
    // Only the first blank splits, so a file name may contain blanks: "snap my shot.png" gives the
    // argument "my shot.png". Without a blank, substr takes the whole name as the word. Both views
    // point into `name`.
    const std::size_t blank = name.find(' ');
    const std::string_view word = std::string_view(name).substr(0, blank);
    const std::string_view argument = blank == std::string::npos
                                          ? std::string_view{}
                                          : trimBlanks(std::string_view(name).substr(blank + 1));

    if (word == "key") {
      const auto keystroke = parseHexWord(argument);
      if (!keystroke)
        return fail(position, "{key} needs a keystroke of four hex digits, as in {key 1C0D}");
      return addKeystroke(*keystroke);
    }
    if (word == "poll") {
      if (pendingPoll_) return fail(pollPosition_, "{poll} must be followed by a keystroke");
      const auto count = parseCount(argument);
      if (!count)
        return fail(position, "{poll} needs a number of key checks from 1 to " +
                                  std::to_string(kMaxPollChecks));
      // Adds no token yet. The position is kept because a missing keystroke shows only at a later
      // token or at the end.
      pendingPoll_ = count;
      pollPosition_ = position;
      return true;
    }
    if (word == "snap" || word == "dump") {
      if (argument.empty()) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about a literal prepended to
        // a temporary string.
        std::string what = "{";
        what.append(word).append("} needs a file name");
        return fail(position, what);
      }
      return addAction(word == "snap" ? TokenKind::Snap : TokenKind::Dump, std::string(argument));
    }
    // A name with a blank never reaches the catalogue. ScrollLock is taken before the lookup
    // because it is an action and enters no keystroke.
    if (blank == std::string::npos) {
      if (name == "ScrollLock") return addAction(TokenKind::ScrollLock, {});
      if (const auto keystroke = keys::namedKeystroke(name)) return addKeystroke(*keystroke);
    }
    return fail(position, "unknown key name {" + name + "}");
  }

  std::vector<char32_t> chars_;
  std::string& error_;
  std::vector<ScriptToken> tokens_;
  std::optional<std::uint32_t> pendingPoll_;
  std::size_t pollPosition_ = 0;
};

}  // namespace

std::optional<std::vector<ScriptToken>> parseKeyScript(std::string_view script,
                                                       std::string& error) {
  std::vector<char32_t> characters;
  std::size_t pos = 0;
  while (pos < script.size()) {
    const auto c = cp865::decodeUtf8(script, pos);
    if (!c) {
      // The characters before the fault are all stored, so their number plus one is the 1-based
      // position of the bad one.
      error = "key script, position " + std::to_string(characters.size() + 1) + ": not valid UTF-8";
      return std::nullopt;
    }
    characters.push_back(*c);
  }
  return Parser(std::move(characters), error).run();
}

}  // namespace frontend
