#include "frontend/terminal/key_decoder.h"

#include <array>

#include "frontend/common/key_catalogue.h"
#include "platform/cp865.h"

namespace frontend::terminal {
namespace {

constexpr char kEsc = '\x1b';
// A CSI or SS3 sequence longer than this is garbage; it is dropped.
constexpr std::size_t kMaxSequence = 32;

// A key as a sequence names it: a key of the catalogue, or the keypad's 5 without Num Lock
// ("begin": CSI E, SS3 E), which types only with Ctrl.
struct Named {
  const keys::KeyRow* row = nullptr;
  bool begin = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta taken as Alt).
keys::Modifiers modifiersOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// The terminal's own keys with Ctrl: Ctrl+Left, Right and Down stand for the zoom window's large
// moves, Ctrl with keypad minus, 5 and plus (see the header).
struct CtrlStandIn {
  keys::Key key;
  keys::Key standsFor;
};
constexpr CtrlStandIn kCtrlStandIns[] = {
    {keys::Key::Left, keys::Key::KpMinus},
    {keys::Key::Right, keys::Key::Kp5},
    {keys::Key::Down, keys::Key::KpPlus},
};

void emit(std::vector<InputEvent>& out, std::uint16_t word) {
  out.push_back({InputEvent::Kind::Keystroke, word});
}

void emitKey(Named named, keys::Modifiers m, std::vector<InputEvent>& out) {
  if (named.begin) {
    if (m.ctrl) emit(out, keys::keystroke(*keys::rowOf(keys::Key::Kp5), {.ctrl = true}));
    return;
  }
  if (!named.row) return;
  keys::Key key = named.row->key;
  // F12 alone is the terminal's Scroll Lock.
  if (key == keys::Key::F12 && !m.alt && !m.ctrl && !m.shift) {
    out.push_back({InputEvent::Kind::ToggleScrollLock});
    return;
  }
  if (m.ctrl)
    for (const CtrlStandIn& s : kCtrlStandIns)
      if (s.key == key) key = s.standsFor;
  if (const std::uint16_t word = keys::keystroke(*keys::rowOf(key), m)) emit(out, word);
}

// Alt with a character: letters, digits, - and = have their keystrokes (character 0); Alt with
// anything else types nothing, as in the window.
void emitAlt(char32_t c, std::vector<InputEvent>& out) {
  if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
  if (c <= 0x20 || c >= 0x7F) return;
  const keys::KeyRow* row = keys::rowTyping(static_cast<std::uint8_t>(c));
  if (row && row->forms.alt != 0 && row->forms.alt != keys::kSame) emit(out, row->forms.alt);
}

// A control byte (00h..1Fh, 7Fh) as the PC's keystroke. DEL is the terminal's Backspace; Ctrl-L
// redraws.
void emitControl(std::uint8_t byte, std::vector<InputEvent>& out) {
  if (byte == 0x0C) {
    out.push_back({InputEvent::Kind::Redraw});
    return;
  }
  if (byte == 0x7F) byte = 0x08;
  if (const auto word = keys::controlKeystroke(byte)) emit(out, *word);
}

void emitCharacter(char32_t c, std::vector<InputEvent>& out) {
  if (c < 0x20 || c == 0x7F) {
    emitControl(static_cast<std::uint8_t>(c), out);
    return;
  }
  const auto code = cp865::fromUnicode(c);
  if (!code) return;
  if (const auto word = keys::characterKeystroke(*code)) emit(out, *word);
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

// The key of a VT220 number (ESC [ n ~).
Named tildeKey(int number) {
  for (const keys::KeyRow& row : keys::catalogue())
    for (const std::uint8_t vt : row.terminal.vt)
      if (vt != 0 && vt == number) return {&row};
  return {};
}

// The key of a CSI final (ESC [ A), or of an SS3 final (ESC O A, the application keypad's ESC O p).
Named finalKey(char final, bool ss3) {
  if (final == 'E') return {.begin = true};
  for (const keys::KeyRow& row : keys::catalogue())
    if ((ss3 ? row.terminal.ss3 : row.terminal.csi) == final) return {&row};
  return {};
}

// The Linux console's F1..F5 (ESC [ [ A).
Named consoleKey(char final) {
  if (final == 0) return {};
  for (const keys::KeyRow& row : keys::catalogue())
    if (row.terminal.console == final) return {&row};
  return {};
}

// rxvt's lower-case arrows: Shift (CSI) or Ctrl (SS3).
Named rxvtArrow(char final) {
  if (final < 'a' || final > 'd') return {};
  return finalKey(static_cast<char>(final - 'a' + 'A'), false);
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
  keys::Modifiers m = modifiersOf(p.at(1, 1));
  m.alt = m.alt || alt;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // VT220 numbers; rxvt marks Shift with $, Ctrl with ^ and both with @.
    m.shift = m.shift || final == '$' || final == '@';
    m.ctrl = m.ctrl || final == '^' || final == '@';
    emitKey(tildeKey(p.at(0, 0)), m, out);
    return;
  }
  if (const Named arrow = rxvtArrow(final); arrow.row) {
    emitKey(arrow, {.shift = true, .alt = m.alt}, out);
    return;
  }
  emitKey(finalKey(final, false), m, out);
}

void emitSs3(const Parameters& p, char final, bool alt, std::vector<InputEvent>& out) {
  // Older xterms send the modifier as the only parameter (ESC O 5 A).
  keys::Modifiers m = modifiersOf(p.count >= 2 ? p.at(1, 1) : p.at(0, 1));
  m.alt = m.alt || alt;
  if (const Named arrow = rxvtArrow(final); arrow.row) {
    emitKey(arrow, {.shift = m.shift, .ctrl = true, .alt = m.alt}, out);
    return;
  }
  emitKey(finalKey(final, true), m, out);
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
      emitKey(consoleKey(f), {.alt = alt}, out);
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
