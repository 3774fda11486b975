#include "frontend/sdl/keyboard_map.h"

#include <optional>
#include <string_view>

#include "frontend/common/key_catalogue.h"
#include "platform/cp865.h"

namespace frontend::sdl {
namespace {

// SDL numbers its scancodes by the USB HID usages, as the key catalogue numbers its keys.
static_assert(int(keys::Key::A) == SDL_SCANCODE_A && int(keys::Key::Z) == SDL_SCANCODE_Z);
static_assert(int(keys::Key::Digit1) == SDL_SCANCODE_1 && int(keys::Key::Digit0) == SDL_SCANCODE_0);
static_assert(int(keys::Key::Enter) == SDL_SCANCODE_RETURN &&
              int(keys::Key::Backslash) == SDL_SCANCODE_BACKSLASH);
static_assert(int(keys::Key::Semicolon) == SDL_SCANCODE_SEMICOLON &&
              int(keys::Key::Slash) == SDL_SCANCODE_SLASH);
static_assert(int(keys::Key::F1) == SDL_SCANCODE_F1 && int(keys::Key::Pause) == SDL_SCANCODE_PAUSE);
static_assert(int(keys::Key::CapsLock) == SDL_SCANCODE_CAPSLOCK &&
              int(keys::Key::NumLock) == SDL_SCANCODE_NUMLOCKCLEAR);
static_assert(int(keys::Key::Ins) == SDL_SCANCODE_INSERT && int(keys::Key::Up) == SDL_SCANCODE_UP);
static_assert(int(keys::Key::KpSlash) == SDL_SCANCODE_KP_DIVIDE &&
              int(keys::Key::KpDot) == SDL_SCANCODE_KP_PERIOD);

constexpr std::uint16_t keystroke(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

const keys::KeyRow* rowOf(const SDL_Keysym& key) {
  return keys::rowOf(static_cast<keys::Key>(key.scancode));
}

// The letter a..z that a key stands for: the layout's letter, or the letter at the key's
// position when the layout has none there (a non-Latin layout).
std::optional<char> letterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  return std::nullopt;
}

// The key of the catalogue that a Ctrl or Alt combination stands for: the letter (as above), or
// the key that types the layout's character.
const keys::KeyRow* combinationRow(const SDL_Keysym& key) {
  if (const auto letter = letterOf(key)) return keys::rowTyping(static_cast<std::uint8_t>(*letter));
  if (key.sym > 0x20 && key.sym < 0x7F) return keys::rowTyping(static_cast<std::uint8_t>(key.sym));
  return nullptr;
}

// A form that gives a keystroke (not 0, "nothing").
std::optional<std::uint16_t> given(std::uint16_t form) {
  if (form == 0 || form == keys::kSame) return std::nullopt;
  return form;
}

}  // namespace

void KeyboardMap::keyDown(const SDL_Keysym& key, bool repeat, std::vector<KeyAction>& out) {
  dropNextText_ = false;
  keypadScanCode_ = 0;
  const keys::Modifiers held{.shift = (key.mod & KMOD_SHIFT) != 0,
                             .ctrl = (key.mod & KMOD_CTRL) != 0,
                             .alt = (key.mod & KMOD_LALT) != 0};
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const auto emit = [&](std::uint16_t word) { out.push_back({KeyAction::Kind::Keystroke, word}); };
  const auto once = [&](KeyAction::Kind kind) {
    if (!repeat) out.push_back({kind});
  };

  switch (key.scancode) {
    case SDL_SCANCODE_SCROLLLOCK: once(KeyAction::Kind::ToggleScrollLock); return;
    case SDL_SCANCODE_F11: once(KeyAction::Kind::ToggleFullScreen); return;
    case SDL_SCANCODE_F12: once(KeyAction::Kind::Screenshot); return;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (held.alt) {
        once(KeyAction::Kind::ToggleFullScreen);
        dropNextText_ = true;
        return;
      }
      break;
    default: break;
  }

  const keys::KeyRow* row = rowOf(key);
  // Esc, Backspace, Tab, Enter (the keypad's too) and the function keys.
  if (row && (row->group == keys::Group::Control || row->group == keys::Group::Function ||
              row->key == keys::Key::KpEnter)) {
    emit(keys::keystroke(*row, held));
    return;
  }

  // Ctrl with the keypad's minus, 5 and plus: the zoom window's large moves.
  if (held.ctrl && row && row->group == keys::Group::Keypad) {
    if (const auto word = given(row->forms.ctrl); word && row->cursor == keys::Key::None) {
      emit(*word);
      dropNextText_ = true;
      return;
    }
  }

  // Cursor keys; the keypad's digits are cursor keys unless Num Lock (or Shift) makes them type,
  // and with Ctrl they always are, as on the PC.
  const keys::KeyRow* cursor = row && row->group == keys::Group::Cursor ? row : nullptr;
  if (row && row->cursor != keys::Key::None && (held.ctrl || numLock == held.shift))
    cursor = keys::rowOf(row->cursor);
  if (cursor) {
    emit(keys::keystroke(*cursor, {.ctrl = held.ctrl}));
    dropNextText_ = true;
    return;
  }

  if (held.alt) {
    // Alt with a letter, digit, - or =; with any other key it types nothing.
    if (const keys::KeyRow* combined = combinationRow(key))
      if (const auto word = given(combined->forms.alt)) emit(*word);
    dropNextText_ = true;
    return;
  }
  if (held.ctrl) {
    // Ctrl with the space bar, a letter, or a key that has a control character on the PC.
    const keys::KeyRow* combined =
        key.scancode == SDL_SCANCODE_SPACE ? keys::rowOf(keys::Key::Space) : combinationRow(key);
    if (combined)
      if (const auto word = given(combined->forms.ctrl)) emit(*word);
    dropNextText_ = true;
    return;
  }

  // A keypad key that types a character: the keypad's own scan code goes with it.
  if (row && row->group == keys::Group::Keypad)
    keypadScanCode_ = static_cast<std::uint8_t>(row->forms.plain >> 8);
}

void KeyboardMap::textInput(const char* utf8, std::vector<KeyAction>& out) {
  if (dropNextText_) {
    dropNextText_ = false;
    return;
  }
  const std::string_view text(utf8);
  const bool single = [&] {
    std::size_t pos = 0;
    return cp865::decodeUtf8(text, pos) && pos == text.size();
  }();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = cp865::decodeUtf8(text, pos);
    if (!c) continue;
    const auto code = cp865::fromUnicode(*c);
    if (!code) continue;
    const auto word = keys::characterKeystroke(*code);
    if (!word) continue;
    out.push_back({KeyAction::Kind::Keystroke,
                   single && keypadScanCode_ != 0 ? keystroke(keypadScanCode_, *code) : *word});
  }
  keypadScanCode_ = 0;
}

}  // namespace frontend::sdl
