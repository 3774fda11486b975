#include "frontend/common/key_script.h"

#include <array>
#include <cstdio>

#include "platform/cp865.h"

namespace frontend {
namespace {

// Scan codes of the US keyboard's letter keys, 'A' to 'Z'.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the characters 20h..3Fh and the punctuation of 5Bh..60h and 7Bh..7Eh on the US
// keyboard (shifted and unshifted characters share their key).
constexpr std::array<std::uint8_t, 32> kScan20To3F = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
};
constexpr std::array<std::uint8_t, 6> kScan5BTo60 = {0x1A, 0x2B, 0x1B,
                                                     0x07, 0x0C, 0x29};        // [ \ ] ^ _ `
constexpr std::array<std::uint8_t, 4> kScan7BTo7E = {0x1A, 0x2B, 0x1B, 0x29};  // { | } ~
constexpr std::uint8_t kScan40 = 0x03;                                         // @

constexpr std::uint16_t word(std::uint8_t scan, std::uint8_t character) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

struct NamedKey {
  const char* name;
  std::uint16_t keystroke;
};

constexpr NamedKey kFixedNames[] = {
    {"Enter", 0x1C0D},        {"Esc", 0x011B},      {"Tab", 0x0F09},         {"Backspace", 0x0E08},
    {"Space", 0x3920},        {"Up", 0x4800},       {"Down", 0x5000},        {"Left", 0x4B00},
    {"Right", 0x4D00},        {"Home", 0x4700},     {"End", 0x4F00},         {"PgUp", 0x4900},
    {"PgDn", 0x5100},         {"Ins", 0x5200},      {"Del", 0x5300},         {"Ctrl-Up", 0x8D00},
    {"Ctrl-KpMinus", 0x8E00}, {"Ctrl-Kp5", 0x8F00}, {"Ctrl-KpPlus", 0x9000},
};

constexpr std::uint8_t kF1Scan = 59;
constexpr std::uint8_t kShiftF1Scan = 84;

std::string codePointName(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool isLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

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
        if (!typeCharacter(chars_[i + 1], position)) return std::nullopt;
        i += 3;
      } else {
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
    if (c == U'\t') return addKeystroke(0x0F09);
    const auto byte = cp865::fromUnicode(c);
    if (!byte)
      return fail(position, "the character " + codePointName(c) + " is not in code page 865");
    const auto keystroke = characterKeystroke(*byte);
    if (!keystroke)
      return fail(position, "the control character " + codePointName(c) +
                                " cannot be typed as it is; use a named key or {key HHHH}");
    return addKeystroke(*keystroke);
  }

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

  bool addAction(TokenKind kind, std::string path) {
    if (pendingPoll_) return fail(pollPosition_, "{poll} must be followed by a keystroke");
    ScriptToken token;
    token.kind = kind;
    token.path = std::move(path);
    tokens_.push_back(std::move(token));
    return true;
  }

  bool namedToken(const std::string& name, std::size_t position) {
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
    if (blank == std::string::npos) {
      if (name == "ScrollLock") return addAction(TokenKind::ScrollLock, {});
      if (const auto keystroke = namedKeystroke(name)) return addKeystroke(*keystroke);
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

std::optional<std::uint16_t> characterKeystroke(std::uint8_t character) {
  if (character == '\t') return 0x0F09;
  if (character >= 0x80) return word(0, character);
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  if (character < 0x40) return word(kScan20To3F[character - 0x20], character);
  if (character == '@') return word(kScan40, character);
  if (character >= 'A' && character <= 'Z') return word(kLetterScan[character - 'A'], character);
  if (character >= 'a' && character <= 'z') return word(kLetterScan[character - 'a'], character);
  if (character >= 0x5B && character <= 0x60) return word(kScan5BTo60[character - 0x5B], character);
  return word(kScan7BTo7E[character - 0x7B], character);
}

std::optional<std::uint16_t> namedKeystroke(std::string_view name) {
  for (const NamedKey& key : kFixedNames)
    if (name == key.name) return key.keystroke;
  for (int n = 1; n <= 10; ++n) {
    std::string f = "F";
    f += std::to_string(n);
    if (name == f) return word(static_cast<std::uint8_t>(kF1Scan + n - 1), 0);
    if (name == "Shift-" + f) return word(static_cast<std::uint8_t>(kShiftF1Scan + n - 1), 0);
  }
  for (int letter = 0; letter < 26; ++letter) {
    const char upper = static_cast<char>('A' + letter);
    if (name == std::string("Ctrl-") + upper)
      return word(kLetterScan[std::size_t(letter)], static_cast<std::uint8_t>(letter + 1));
    if (name == std::string("Alt-") + upper) return word(kLetterScan[std::size_t(letter)], 0);
  }
  return std::nullopt;
}

std::optional<std::vector<ScriptToken>> parseKeyScript(std::string_view script,
                                                       std::string& error) {
  std::vector<char32_t> characters;
  std::size_t pos = 0;
  while (pos < script.size()) {
    const auto c = cp865::decodeUtf8(script, pos);
    if (!c) {
      error = "key script, position " + std::to_string(characters.size() + 1) + ": not valid UTF-8";
      return std::nullopt;
    }
    characters.push_back(*c);
  }
  return Parser(std::move(characters), error).run();
}

}  // namespace frontend
