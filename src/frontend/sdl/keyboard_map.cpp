#include "frontend/sdl/keyboard_map.h"

#include <optional>
#include <string_view>

#include "frontend/common/key_script.h"
#include "platform/cp865.h"

namespace frontend::sdl {
namespace {

constexpr std::uint16_t keystroke(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

// The keys of the editing and cursor block, with the scan codes the BIOS gives them alone and
// with Ctrl held (the standard table; Ctrl+Up, Down, Ins and Del come from the enhanced keyboard).
struct CursorKey {
  SDL_Scancode key;
  SDL_Scancode keypad;
  std::uint8_t scan;
  std::uint8_t ctrlScan;
};
constexpr CursorKey kCursorKeys[] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 0x48, 0x8D},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 0x50, 0x91},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 0x4B, 0x73},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 0x4D, 0x74},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 0x47, 0x77},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 0x4F, 0x75},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 0x49, 0x84},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 0x51, 0x76},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 0x52, 0x92},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 0x53, 0x93},
};

// Keypad keys that type a character: the keypad's own scan code goes with it. The digits and
// the decimal point type only while Num Lock (or Shift) says so; otherwise they are cursor keys.
struct KeypadKey {
  SDL_Scancode key;
  std::uint8_t scan;
};
constexpr KeypadKey kKeypadCharacters[] = {
    {SDL_SCANCODE_KP_7, 0x47},    {SDL_SCANCODE_KP_8, 0x48},        {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_4, 0x4B},    {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_1, 0x4F},    {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},    {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_DIVIDE, 0x35},
};

// Ctrl with a keypad key of the zoom window's large moves.
struct CtrlKeypadKey {
  SDL_Scancode key;
  std::uint8_t scan;
};
constexpr CtrlKeypadKey kCtrlKeypadKeys[] = {
    {SDL_SCANCODE_KP_MINUS, 0x8E},
    {SDL_SCANCODE_KP_5, 0x8F},
    {SDL_SCANCODE_KP_PLUS, 0x90},
};

// Ctrl with a punctuation or digit key that has a control character on the PC (US positions).
struct CtrlCharacter {
  SDL_Keycode key;
  std::uint16_t keystroke;
};
constexpr CtrlCharacter kCtrlCharacters[] = {
    {SDLK_LEFTBRACKET, keystroke(0x1A, 0x1B)},  {SDLK_BACKSLASH, keystroke(0x2B, 0x1C)},
    {SDLK_RIGHTBRACKET, keystroke(0x1B, 0x1D)}, {SDLK_6, keystroke(0x07, 0x1E)},
    {SDLK_MINUS, keystroke(0x0C, 0x1F)},        {SDLK_2, keystroke(0x03, 0x00)},
};

// The letter a..z that a key stands for: the layout's letter, or the letter at the key's
// position when the layout has none there (a non-Latin layout).
std::optional<char> letterOf(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  return std::nullopt;
}

std::uint8_t scanOfLetter(char letter) {
  return static_cast<std::uint8_t>(
      frontend::characterKeystroke(static_cast<std::uint8_t>(letter)).value_or(0) >> 8);
}

// Alt with a letter, digit, - or =: character 0 and the key's scan code (digits and - = have
// their own codes 78h..83h).
std::optional<std::uint16_t> altKeystroke(const SDL_Keysym& key) {
  if (const auto letter = letterOf(key)) return keystroke(scanOfLetter(*letter));
  if (key.sym >= SDLK_1 && key.sym <= SDLK_9)
    return keystroke(static_cast<std::uint8_t>(0x78 + (key.sym - SDLK_1)));
  if (key.sym == SDLK_0) return keystroke(0x81);
  if (key.sym == SDLK_MINUS) return keystroke(0x82);
  if (key.sym == SDLK_EQUALS) return keystroke(0x83);
  return std::nullopt;
}

std::optional<std::uint16_t> ctrlKeystroke(const SDL_Keysym& key) {
  if (const auto letter = letterOf(key))
    return keystroke(scanOfLetter(*letter), static_cast<std::uint8_t>(*letter - 'a' + 1));
  for (const CtrlCharacter& c : kCtrlCharacters)
    if (key.sym == c.key) return c.keystroke;
  return std::nullopt;
}

// F1..F10 alone, with Shift, Ctrl and Alt.
std::optional<std::uint16_t> functionKeystroke(const SDL_Keysym& key, bool shift, bool ctrl,
                                               bool alt) {
  if (key.scancode < SDL_SCANCODE_F1 || key.scancode > SDL_SCANCODE_F10) return std::nullopt;
  const int n = key.scancode - SDL_SCANCODE_F1;
  const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
  return keystroke(static_cast<std::uint8_t>(base + n));
}

}  // namespace

void KeyboardMap::keyDown(const SDL_Keysym& key, bool repeat, std::vector<KeyAction>& out) {
  dropNextText_ = false;
  keypadScanCode_ = 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_LALT) != 0;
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
      if (alt) {
        once(KeyAction::Kind::ToggleFullScreen);
        dropNextText_ = true;
        return;
      }
      emit(ctrl ? keystroke(0x1C, 0x0A) : keystroke(0x1C, 0x0D));
      return;
    case SDL_SCANCODE_ESCAPE: emit(keystroke(0x01, 0x1B)); return;
    case SDL_SCANCODE_TAB: emit(shift ? keystroke(0x0F) : keystroke(0x0F, 0x09)); return;
    case SDL_SCANCODE_BACKSPACE: emit(ctrl ? keystroke(0x0E, 0x7F) : keystroke(0x0E, 0x08)); return;
    default: break;
  }

  if (const auto word = functionKeystroke(key, shift, ctrl, alt)) {
    emit(*word);
    return;
  }

  if (ctrl) {
    for (const CtrlKeypadKey& k : kCtrlKeypadKeys)
      if (key.scancode == k.key) {
        emit(keystroke(k.scan));
        dropNextText_ = true;
        return;
      }
  }

  // Cursor keys; the keypad's digits are cursor keys unless Num Lock (or Shift) makes them type,
  // and with Ctrl they always are, as on the PC.
  for (const CursorKey& k : kCursorKeys) {
    const bool keypadMoves = key.scancode == k.keypad && (ctrl || numLock == shift);
    if (key.scancode == k.key || keypadMoves) {
      emit(keystroke(ctrl ? k.ctrlScan : k.scan));
      dropNextText_ = true;
      return;
    }
  }

  if (alt) {
    if (const auto word = altKeystroke(key)) emit(*word);
    dropNextText_ = true;  // Alt with any other key types nothing
    return;
  }
  if (ctrl) {
    if (key.scancode == SDL_SCANCODE_SPACE) emit(keystroke(0x39, 0x20));
    else if (const auto word = ctrlKeystroke(key)) emit(*word);
    dropNextText_ = true;
    return;
  }

  for (const KeypadKey& k : kKeypadCharacters)
    if (key.scancode == k.key) keypadScanCode_ = k.scan;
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
    const auto word = frontend::characterKeystroke(*code);
    if (!word) continue;
    out.push_back({KeyAction::Kind::Keystroke,
                   single && keypadScanCode_ != 0 ? keystroke(keypadScanCode_, *code) : *word});
  }
  keypadScanCode_ = 0;
}

}  // namespace frontend::sdl
