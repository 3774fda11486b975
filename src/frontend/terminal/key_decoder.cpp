#include "frontend/terminal/key_decoder.h"

#include <array>

#include "frontend/common/key_script.h"
#include "platform/cp865.h"

namespace frontend::terminal {
namespace {

constexpr char kEsc = '\x1b';
// A CSI or SS3 sequence longer than this is garbage; it is dropped.
constexpr std::size_t kMaxSequence = 32;

constexpr std::uint16_t keystroke(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

enum class Key {
  None,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  KpBegin,
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpDot,
  KpPlus,
  KpMinus,
  KpStar,
  KpSlash,
  KpEnter,
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta taken as Alt).
Modifiers modifiersOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// The cursor and editing keys: scan code alone and with Ctrl. Ctrl+Left, Right and Down stand
// for the zoom window's large moves (see the header).
struct CursorScan {
  Key key;
  std::uint8_t scan;
  std::uint8_t ctrlScan;
};
constexpr CursorScan kCursorScans[] = {
    {Key::Up, 0x48, 0x8D},    {Key::Down, 0x50, 0x90}, {Key::Left, 0x4B, 0x8E},
    {Key::Right, 0x4D, 0x8F}, {Key::Home, 0x47, 0x77}, {Key::End, 0x4F, 0x75},
    {Key::PgUp, 0x49, 0x84},  {Key::PgDn, 0x51, 0x76}, {Key::Ins, 0x52, 0x92},
    {Key::Del, 0x53, 0x93},
};

// Keypad keys that type a character, with the keypad's scan code.
struct KeypadCharacter {
  Key key;
  std::uint8_t scan;
  char character;
};
constexpr KeypadCharacter kKeypadCharacters[] = {
    {Key::Kp0, 0x52, '0'},      {Key::Kp1, 0x4F, '1'},    {Key::Kp2, 0x50, '2'},
    {Key::Kp3, 0x51, '3'},      {Key::Kp4, 0x4B, '4'},    {Key::Kp5, 0x4C, '5'},
    {Key::Kp6, 0x4D, '6'},      {Key::Kp7, 0x47, '7'},    {Key::Kp8, 0x48, '8'},
    {Key::Kp9, 0x49, '9'},      {Key::KpDot, 0x53, '.'},  {Key::KpPlus, 0x4E, '+'},
    {Key::KpMinus, 0x4A, '-'},  {Key::KpStar, 0x37, '*'}, {Key::KpSlash, 0x35, '/'},
    {Key::KpEnter, 0x1C, '\r'},
};

void emit(std::vector<InputEvent>& out, std::uint16_t word) {
  out.push_back({InputEvent::Kind::Keystroke, word});
}

std::uint8_t scanOfLetter(char letter) {
  return static_cast<std::uint8_t>(
      frontend::characterKeystroke(static_cast<std::uint8_t>(letter)).value_or(0) >> 8);
}

void emitKey(Key key, Modifiers m, std::vector<InputEvent>& out) {
  if (key == Key::None) return;
  if (key >= Key::F1 && key <= Key::F10) {
    const int n = int(key) - int(Key::F1);
    const int base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
    emit(out, keystroke(static_cast<std::uint8_t>(base + n)));
    return;
  }
  if (key == Key::F11 || key == Key::F12) {
    const int n = key == Key::F11 ? 0 : 1;
    if (key == Key::F12 && !m.alt && !m.ctrl && !m.shift) {
      out.push_back({InputEvent::Kind::ToggleScrollLock});
      return;
    }
    // The enhanced keyboard's codes.
    const int base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
    emit(out, keystroke(static_cast<std::uint8_t>(base + n)));
    return;
  }
  for (const CursorScan& c : kCursorScans)
    if (c.key == key) {
      emit(out, keystroke(m.ctrl ? c.ctrlScan : c.scan));
      return;
    }
  if (m.ctrl) {
    // Ctrl with keypad minus, 5 and plus: the zoom window's large moves.
    if (key == Key::KpMinus) emit(out, keystroke(0x8E));
    if (key == Key::Kp5 || key == Key::KpBegin) emit(out, keystroke(0x8F));
    if (key == Key::KpPlus) emit(out, keystroke(0x90));
    if (key == Key::KpEnter) emit(out, keystroke(0x1C, 0x0A));
    return;
  }
  for (const KeypadCharacter& k : kKeypadCharacters)
    if (k.key == key) {
      emit(out, keystroke(k.scan, static_cast<std::uint8_t>(k.character)));
      return;
    }
}

// Alt with a character: letters, digits, - and = have their keystrokes (character 0); Alt with
// anything else types nothing, as in the window.
void emitAlt(char32_t c, std::vector<InputEvent>& out) {
  if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  if (c >= U'a' && c <= U'z') emit(out, keystroke(scanOfLetter(static_cast<char>(c))));
  else if (c >= U'1' && c <= U'9')
    emit(out, keystroke(static_cast<std::uint8_t>(0x78 + (c - U'1'))));
  else if (c == U'0') emit(out, keystroke(0x81));
  else if (c == U'-') emit(out, keystroke(0x82));
  else if (c == U'=') emit(out, keystroke(0x83));
}

// A control byte (00h..1Fh, 7Fh) as the PC's keystroke.
void emitControl(std::uint8_t byte, std::vector<InputEvent>& out) {
  switch (byte) {
    case 0x0D: emit(out, keystroke(0x1C, 0x0D)); return;
    case 0x0A: emit(out, keystroke(0x24, 0x0A)); return;
    case 0x09: emit(out, keystroke(0x0F, 0x09)); return;
    case 0x08:
    case 0x7F: emit(out, keystroke(0x0E, 0x08)); return;
    case 0x00: emit(out, keystroke(0x03, 0x00)); return;
    case 0x0C: out.push_back({InputEvent::Kind::Redraw}); return;
    case 0x1B: emit(out, keystroke(0x01, 0x1B)); return;
    case 0x1C: emit(out, keystroke(0x2B, 0x1C)); return;
    case 0x1D: emit(out, keystroke(0x1B, 0x1D)); return;
    case 0x1E: emit(out, keystroke(0x07, 0x1E)); return;
    case 0x1F: emit(out, keystroke(0x0C, 0x1F)); return;
    default: break;
  }
  if (byte >= 0x01 && byte <= 0x1A)
    emit(out, keystroke(scanOfLetter(static_cast<char>('a' + byte - 1)), byte));
}

void emitCharacter(char32_t c, std::vector<InputEvent>& out) {
  if (c < 0x20 || c == 0x7F) {
    emitControl(static_cast<std::uint8_t>(c), out);
    return;
  }
  const auto code = cp865::fromUnicode(c);
  if (!code) return;
  if (const auto word = frontend::characterKeystroke(*code)) emit(out, *word);
}

// The parameters of a CSI or SS3 sequence, numbers separated by ';' (an empty one is 0).
struct Parameters {
  std::array<int, 4> values{};
  int count = 0;
  char marker = 0;  // a private marker before them: ? < = >
  bool intermediate = false;
  int at(int i, int fallback) const {
    return i < count && values[std::size_t(i)] > 0 ? values[std::size_t(i)] : fallback;
  }
};

Parameters parseParameters(std::string_view text) {
  Parameters p;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '?' || text[0] == '<' || text[0] == '=' || text[0] == '>'))
    p.marker = text[i++];
  if (i < text.size()) p.count = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (p.count <= int(p.values.size())) {
        int& v = p.values[std::size_t(p.count - 1)];
        if (v < 100000) v = v * 10 + (c - '0');
      }
    } else if (c == ';' || c == ':') {
      ++p.count;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediate = true;
    }
  }
  if (p.count > int(p.values.size())) p.count = int(p.values.size());
  return p;
}

Key tildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return Key::Home;
    case 4:
    case 8: return Key::End;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: return Key::F1;
    case 12: return Key::F2;
    case 13: return Key::F3;
    case 14: return Key::F4;
    case 15: return Key::F5;
    case 17: return Key::F6;
    case 18: return Key::F7;
    case 19: return Key::F8;
    case 20: return Key::F9;
    case 21: return Key::F10;
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return Key::None;
  }
}

Key letterKey(char final) {
  switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'E': return Key::KpBegin;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return Key::None;
  }
}

// The application keypad's SS3 finals.
Key keypadKey(char final) {
  if (final >= 'p' && final <= 'y') return Key(int(Key::Kp0) + (final - 'p'));
  switch (final) {
    case 'n': return Key::KpDot;
    case 'k': return Key::KpPlus;
    case 'm': return Key::KpMinus;
    case 'j': return Key::KpStar;
    case 'o': return Key::KpSlash;
    case 'M': return Key::KpEnter;
    case 'u': return Key::Kp5;
    default: return Key::None;
  }
}

// rxvt's lower-case arrows: Shift (CSI) or Ctrl (SS3).
Key rxvtArrow(char final) {
  switch (final) {
    case 'a': return Key::Up;
    case 'b': return Key::Down;
    case 'c': return Key::Right;
    case 'd': return Key::Left;
    default: return Key::None;
  }
}

void emitCsi(const Parameters& p, char final, bool alt, std::vector<InputEvent>& out) {
  // An SGR mouse report: button code, column, row; M for a press or move, m for a release.
  if (p.marker == '<' && !p.intermediate && (final == 'M' || final == 'm') && p.count == 3) {
    InputEvent event{InputEvent::Kind::Mouse};
    event.mouse = {p.values[0], p.values[1], p.values[2], final == 'M'};
    out.push_back(event);
    return;
  }
  // Answers to queries and other reports are no keys.
  if (p.marker != 0 || p.intermediate) return;
  Modifiers m = modifiersOf(p.at(1, 1));
  m.alt = m.alt || alt;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // VT220 numbers; rxvt marks Shift with $, Ctrl with ^ and both with @.
    m.shift = m.shift || final == '$' || final == '@';
    m.ctrl = m.ctrl || final == '^' || final == '@';
    emitKey(tildeKey(p.at(0, 0)), m, out);
    return;
  }
  if (const Key arrow = rxvtArrow(final); arrow != Key::None) {
    emitKey(arrow, {true, m.alt, false}, out);
    return;
  }
  emitKey(letterKey(final), m, out);
}

void emitSs3(const Parameters& p, char final, bool alt, std::vector<InputEvent>& out) {
  // Older xterms send the modifier as the only parameter (ESC O 5 A).
  Modifiers m = modifiersOf(p.count >= 2 ? p.at(1, 1) : p.at(0, 1));
  m.alt = m.alt || alt;
  if (const Key arrow = rxvtArrow(final); arrow != Key::None) {
    emitKey(arrow, {m.shift, m.alt, true}, out);
    return;
  }
  Key key = letterKey(final);
  if (key == Key::None) key = keypadKey(final);
  emitKey(key, m, out);
}

enum class Step { Done, NeedMore };

// Decodes one key from the front of `s`. Sets `used` to the bytes taken.
Step decodeOne(std::string_view s, std::size_t& used, std::vector<InputEvent>& out) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead != 0x1B) {
    if (lead < 0x80) {
      emitCharacter(lead, out);
      used = 1;
      return Step::Done;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (s.size() < length) {
      // A cut sequence waits for its rest, unless a byte that cannot continue it follows.
      for (std::size_t i = 1; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
          used = i;
          return Step::Done;
        }
      return Step::NeedMore;
    }
    std::size_t pos = 0;
    const auto c = cp865::decodeUtf8(s, pos);
    used = pos;
    if (c) emitCharacter(*c, out);
    return Step::Done;
  }

  if (s.size() < 2) return Step::NeedMore;
  bool alt = false;
  std::size_t start = 1;
  if (s[1] == kEsc) {
    // Esc Esc [ …: rxvt's Alt with a key of a sequence. Otherwise the first Esc is a key.
    if (s.size() < 3) return Step::NeedMore;
    if (s[2] != '[' && s[2] != 'O') {
      emitControl(0x1B, out);
      used = 1;
      return Step::Done;
    }
    alt = true;
    start = 2;
  }
  const char introducer = s[start];
  if (introducer == '[' || introducer == 'O') {
    std::size_t i = start + 1;
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (introducer == '[' && i < s.size() && s[i] == '[') {
      if (i + 1 >= s.size()) return Step::NeedMore;
      const char f = s[i + 1];
      if (f >= 'A' && f <= 'E') emitKey(Key(int(Key::F1) + (f - 'A')), {false, alt, false}, out);
      used = i + 2;
      return Step::Done;
    }
    while (i < s.size()) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x40 && c <= 0x7E) break;
      if (c < 0x20 || c > 0x7E || i - start > kMaxSequence) {
        // Not a sequence after all: drop what was read of it, keep the byte that broke it.
        used = i;
        return Step::Done;
      }
      ++i;
    }
    if (i >= s.size()) return Step::NeedMore;
    const Parameters p = parseParameters(s.substr(start + 1, i - start - 1));
    if (introducer == '[') emitCsi(p, s[i], alt, out);
    else emitSs3(p, s[i], alt, out);
    used = i + 1;
    return Step::Done;
  }
  // Esc before a character: Alt with it.
  const auto next = static_cast<unsigned char>(s[1]);
  if (next < 0x80) {
    if (next < 0x20 || next == 0x7F) {
      // Alt with a control key (Alt+Enter, Alt+Backspace) types nothing.
      used = 2;
      return Step::Done;
    }
    emitAlt(next, out);
    used = 2;
    return Step::Done;
  }
  std::vector<InputEvent> ignored;
  std::size_t rest = 0;
  if (decodeOne(s.substr(1), rest, ignored) == Step::NeedMore) return Step::NeedMore;
  used = 1 + rest;
  return Step::Done;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  if (pending_.empty()) pendingSince_ = now;
  pending_.append(bytes);
  decode(out, false);
  if (!pending_.empty()) pendingSince_ = now;
}

void KeyDecoder::expire(Clock::time_point now, std::vector<InputEvent>& out) {
  if (pending_.empty() || now - pendingSince_ < std::chrono::milliseconds(kLoneEscMs)) return;
  decode(out, true);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + std::chrono::milliseconds(kLoneEscMs);
}

void KeyDecoder::decode(std::vector<InputEvent>& out, bool flushing) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    std::size_t used = 0;
    if (decodeOne(rest, used, out) == Step::NeedMore) {
      if (!flushing) break;
      // Nothing followed in time: a lone Esc is the Esc key, a cut character is dropped.
      if (rest[0] == kEsc) emitControl(0x1B, out);
      used = 1;
    }
    pos += used;
  }
  pending_.erase(0, pos);
}

}  // namespace frontend::terminal
