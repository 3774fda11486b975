#include "frontend/web/web_keyboard.h"

#include <optional>

#include "platform/cp865.h"

namespace frontend::web {
namespace {

using keys::Key;

struct CodeName {
  const char* code;
  Key key;
};

// The KeyboardEvent codes of the keys that are no letter, digit or function key, as the UI Events
// code values name them.
constexpr CodeName kCodes[] = {
    {"Enter", Key::Enter},
    {"Escape", Key::Esc},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Space", Key::Space},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Apostrophe},
    {"Backquote", Key::Grave},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"CapsLock", Key::CapsLock},
    {"PrintScreen", Key::PrintScreen},
    {"ScrollLock", Key::ScrollLock},
    {"Pause", Key::Pause},
    {"Insert", Key::Ins},
    {"Home", Key::Home},
    {"PageUp", Key::PgUp},
    {"Delete", Key::Del},
    {"End", Key::End},
    {"PageDown", Key::PgDn},
    {"ArrowRight", Key::Right},
    {"ArrowLeft", Key::Left},
    {"ArrowDown", Key::Down},
    {"ArrowUp", Key::Up},
    {"NumLock", Key::NumLock},
    {"NumpadDivide", Key::KpSlash},
    {"NumpadMultiply", Key::KpStar},
    {"NumpadSubtract", Key::KpMinus},
    {"NumpadAdd", Key::KpPlus},
    {"NumpadEnter", Key::KpEnter},
    {"NumpadDecimal", Key::KpDot},
};

Key offset(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

// "KeyA".."KeyZ", "Digit0".."Digit9", "Numpad0".."Numpad9", "F1".."F12".
std::optional<Key> numberedKey(std::string_view code) {
  const auto digits = [](std::string_view text) -> std::optional<int> {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (const char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return offset(Key::A, code[3] - 'A');
  if (code.starts_with("Digit"))
    if (const auto n = digits(code.substr(5)); n && *n <= 9)
      return *n == 0 ? Key::Digit0 : offset(Key::Digit1, *n - 1);
  if (code.starts_with("Numpad"))
    if (const auto n = digits(code.substr(6)); n && *n <= 9)
      return *n == 0 ? Key::Kp0 : offset(Key::Kp1, *n - 1);
  if (code.starts_with("F"))
    if (const auto n = digits(code.substr(1)); n && *n >= 1 && *n <= 12)
      return offset(Key::F1, *n - 1);
  return std::nullopt;
}

// The one character that `key` holds (a layout's character, not a key name such as "ArrowUp").
std::optional<char32_t> singleCharacter(std::string_view key) {
  std::size_t pos = 0;
  const auto c = cp865::decodeUtf8(key, pos);
  if (!c || pos != key.size()) return std::nullopt;
  return c;
}

// The letter a..z that a key stands for with Ctrl or Alt: the layout's letter, or the letter at
// the key's place when the layout has none there (a non-Latin layout).
std::optional<char> letterOf(const KeyEvent& event, Key key) {
  if (const auto c = singleCharacter(event.key)) {
    if (*c >= 'a' && *c <= 'z') return static_cast<char>(*c);
    if (*c >= 'A' && *c <= 'Z') return static_cast<char>(*c - 'A' + 'a');
  }
  if (key >= Key::A && key <= Key::Z)
    return static_cast<char>('a' + (static_cast<int>(key) - static_cast<int>(Key::A)));
  return std::nullopt;
}

// The row of the catalogue that a Ctrl or Alt combination stands for: the letter (as above), or
// the key that types the layout's character, or the key itself.
const keys::KeyRow* combinationRow(const KeyEvent& event, Key key) {
  if (const auto letter = letterOf(event, key))
    return keys::rowTyping(static_cast<std::uint8_t>(*letter));
  if (const auto c = singleCharacter(event.key); c && *c > 0x20 && *c < 0x7F)
    if (const keys::KeyRow* row = keys::rowTyping(static_cast<std::uint8_t>(*c))) return row;
  return keys::rowOf(key);
}

// A form that gives a keystroke (not 0, "nothing").
std::optional<std::uint16_t> given(std::uint16_t form) {
  if (form == 0 || form == keys::kSame) return std::nullopt;
  return form;
}

// The cursor key a keypad key is when the browser gave it no character (Num Lock off).
const keys::KeyRow* keypadCursor(const keys::KeyRow* row, const KeyEvent& event) {
  if (!row || row->cursor == Key::None) return nullptr;
  if (event.ctrl || !singleCharacter(event.key)) return keys::rowOf(row->cursor);
  return nullptr;
}

KeyAction stroke(std::uint16_t word) { return {KeyAction::Kind::Keystroke, word}; }

}  // namespace

Key keyOfCode(std::string_view code) {
  if (const auto numbered = numberedKey(code)) return *numbered;
  for (const CodeName& entry : kCodes)
    if (code == entry.code) return entry.key;
  return Key::None;
}

std::vector<KeyAction> keyDown(const KeyEvent& event) {
  const Key key = keyOfCode(event.code);
  const keys::Modifiers held{.shift = event.shift,
                             .ctrl = event.ctrl && !event.altGraph,
                             .alt = event.alt && !event.altGraph};
  if (key == Key::ScrollLock) {
    if (event.repeat) return {};
    return {{KeyAction::Kind::ToggleScrollLock}};
  }
  if (key == Key::F12) {
    if (event.repeat) return {};
    return {{KeyAction::Kind::Screenshot}};
  }

  const keys::KeyRow* row = keys::rowOf(key);
  // Esc, Backspace, Tab, Enter (the keypad's too) and the function keys.
  if (row && (row->group == keys::Group::Control || row->group == keys::Group::Function ||
              row->key == Key::KpEnter)) {
    const std::uint16_t word = keys::keystroke(*row, held);
    if (word == 0) return {};
    return {stroke(word)};
  }

  // Ctrl with the keypad's minus, 5 and plus: the zoom window's large moves.
  if (held.ctrl && row && row->group == keys::Group::Keypad && row->cursor == Key::None)
    if (const auto word = given(row->forms.ctrl)) return {stroke(*word)};

  // Cursor keys, and the keypad's digits when they move the cursor.
  const keys::KeyRow* cursor = row && row->group == keys::Group::Cursor ? row : nullptr;
  if (!cursor) cursor = keypadCursor(row, event);
  if (cursor) {
    const std::uint16_t word = keys::keystroke(*cursor, {.ctrl = held.ctrl});
    if (word == 0) return {};
    return {stroke(word)};
  }

  if (held.alt) {
    // Alt with a letter, digit, - or =; with any other key it types nothing.
    if (const keys::KeyRow* combined = combinationRow(event, key))
      if (const auto word = given(combined->forms.alt)) return {stroke(*word)};
    return {};
  }
  if (held.ctrl) {
    // Ctrl with the space bar, a letter, or a key that has a control character on the PC.
    const keys::KeyRow* combined =
        key == Key::Space ? keys::rowOf(Key::Space) : combinationRow(event, key);
    if (combined)
      if (const auto word = given(combined->forms.ctrl)) return {stroke(*word)};
    return {};
  }

  // A character of the layout; one typed on the keypad carries the keypad's scan code.
  const auto c = singleCharacter(event.key);
  if (!c) return {};
  const auto code = cp865::fromUnicode(*c);
  if (!code) return {};
  const auto word = keys::characterKeystroke(*code);
  if (!word) return {};
  if (row && row->group == keys::Group::Keypad)
    return {stroke(static_cast<std::uint16_t>((row->forms.plain & 0xFF00) | *code))};
  return {stroke(*word)};
}

}  // namespace frontend::web
