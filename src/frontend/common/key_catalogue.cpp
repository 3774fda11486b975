/*
 * Keeps one table of keys and translates through it between keys, names, characters and 16-bit
 * BIOS keystrokes, which hold the scan code in the high byte and the character in the low byte.
 * Small constexpr builders fill in the rows' plain, Shift, Ctrl and Alt forms. The lookups scan
 * the rows from the top and take the first match, so the order of the table decides which key wins
 * when two type the same character. A second table, from character to keystroke, is computed from
 * the rows at compile time.
 */
#include "frontend/common/key_catalogue.h"

#include <array>

namespace keys {
namespace {

// Puts the scan code in the high byte: 1Eh with 'a' gives 1E61h. Without a character the low byte
// is 0, which is how keys that type nothing, such as F1 (3B00h), are told apart.
constexpr std::uint16_t word(std::uint8_t scan, std::uint8_t character = 0) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

// Short for "this modifier changes nothing", on which keystroke() falls through to the next form.
// It differs from a form of 0, which is returned as it stands and means that the combination gives
// no keystroke.
constexpr std::uint16_t S = kSame;

// A letter key: the letter in lower and upper case, Ctrl with its control character (01h for A),
// Alt with character 0. The name is the capital letter.
constexpr KeyRow letter(Key key, const char* name, std::uint8_t scan) {
  // All the characters are computed from the capital's ASCII code, so the name must begin with
  // one: for A, 41h gives 61h plain, 41h with Shift and 01h with Ctrl.
  const auto upper = static_cast<std::uint8_t>(name[0]);
  return {key,
          name,
          Group::Character,
          {word(scan, upper + 0x20), word(scan, upper), word(scan, upper - 0x40), word(scan)},
          kNamedCtrl | kNamedAlt};
}

// Any other key of the main block: its unshifted and shifted character, and its Ctrl and Alt
// forms (0: none).
constexpr KeyRow character(Key key, const char* name, std::uint8_t scan, char plain, char shifted,
                           std::uint16_t ctrl = 0, std::uint16_t alt = 0) {
  // An omitted ctrl or alt stays 0 rather than S, so Ctrl with 1 gives nothing instead of falling
  // back to the digit.
  return {key,
          name,
          Group::Character,
          {word(scan, static_cast<std::uint8_t>(plain)),
           word(scan, static_cast<std::uint8_t>(shifted)), ctrl, alt}};
}

// F1..F10 with their Shift, Ctrl and Alt forms, named alone and with Shift.
constexpr KeyRow function(Key key, const char* name, std::uint8_t scan, TerminalForms terminal) {
  // The fixed distances hold for F1 to F10 only: F1 (3Bh) gives 54h, 5Eh and 68h, F10 (44h) gives
  // 5Dh, 67h and 71h. F11 and F12 follow another pattern and are therefore written out in the
  // table.
  return {key,
          name,
          Group::Function,
          {word(scan), word(scan + 0x19), word(scan + 0x23), word(scan + 0x2D)},
          kNamedPlain | kNamedShift,
          Key::None,
          terminal};
}

// A key of the cursor block: its scan code alone, another with Ctrl.
constexpr KeyRow cursor(Key key, const char* name, std::uint8_t scan, std::uint8_t ctrlScan,
                        TerminalForms terminal, std::uint8_t named = kNamedPlain) {
  // Shift and Alt are S, so Shift with Left is still 4B00h, while Ctrl with Left becomes 7300h.
  return {key, name, Group::Cursor, {word(scan), S, word(ctrlScan), S}, named, Key::None, terminal};
}

// A key of the keypad: its character with the keypad's scan code; with Ctrl nothing, or the form
// given; without Num Lock the cursor key it also is.
constexpr KeyRow keypad(Key key, const char* name, std::uint8_t scan, char c, char ss3,
                        Key cursorKey = Key::None, std::uint16_t ctrl = 0,
                        std::uint8_t named = kUnnamed) {
  // Ctrl defaults to 0, so it silences the key unless a form is given; Shift and Alt leave the
  // character as it is.
  return {key,   name,      Group::Keypad, {word(scan, static_cast<std::uint8_t>(c)), S, ctrl, S},
          named, cursorKey, {.ss3 = ss3}};
}

// The main block must stay ahead of the keypad: both type the digits and some signs, and the first
// row found supplies the keystroke. So '1' becomes 0231h from the digit key, not 4F31h from the
// keypad.
constexpr KeyRow kRows[] = {
    // The letters.
    letter(Key::A, "A", 0x1E),
    letter(Key::B, "B", 0x30),
    letter(Key::C, "C", 0x2E),
    letter(Key::D, "D", 0x20),
    letter(Key::E, "E", 0x12),
    letter(Key::F, "F", 0x21),
    letter(Key::G, "G", 0x22),
    letter(Key::H, "H", 0x23),
    letter(Key::I, "I", 0x17),
    letter(Key::J, "J", 0x24),
    letter(Key::K, "K", 0x25),
    letter(Key::L, "L", 0x26),
    letter(Key::M, "M", 0x32),
    letter(Key::N, "N", 0x31),
    letter(Key::O, "O", 0x18),
    letter(Key::P, "P", 0x19),
    letter(Key::Q, "Q", 0x10),
    letter(Key::R, "R", 0x13),
    letter(Key::S, "S", 0x1F),
    letter(Key::T, "T", 0x14),
    letter(Key::U, "U", 0x16),
    letter(Key::V, "V", 0x2F),
    letter(Key::W, "W", 0x11),
    letter(Key::X, "X", 0x2D),
    letter(Key::Y, "Y", 0x15),
    letter(Key::Z, "Z", 0x2C),
    // The digits: Alt with a digit has a code of its own; Ctrl-2 gives NUL and Ctrl-6 1Eh.
    character(Key::Digit1, "1", 0x02, '1', '!', 0, word(0x78)),
    character(Key::Digit2, "2", 0x03, '2', '@', word(0x03, 0x00), word(0x79)),
    character(Key::Digit3, "3", 0x04, '3', '#', 0, word(0x7A)),
    character(Key::Digit4, "4", 0x05, '4', '$', 0, word(0x7B)),
    character(Key::Digit5, "5", 0x06, '5', '%', 0, word(0x7C)),
    character(Key::Digit6, "6", 0x07, '6', '^', word(0x07, 0x1E), word(0x7D)),
    character(Key::Digit7, "7", 0x08, '7', '&', 0, word(0x7E)),
    character(Key::Digit8, "8", 0x09, '8', '*', 0, word(0x7F)),
    character(Key::Digit9, "9", 0x0A, '9', '(', 0, word(0x80)),
    character(Key::Digit0, "0", 0x0B, '0', ')', 0, word(0x81)),
    // The punctuation of the main block.
    character(Key::Minus, "-", 0x0C, '-', '_', word(0x0C, 0x1F), word(0x82)),
    character(Key::Equals, "=", 0x0D, '=', '+', 0, word(0x83)),
    character(Key::LeftBracket, "[", 0x1A, '[', '{', word(0x1A, 0x1B)),
    character(Key::RightBracket, "]", 0x1B, ']', '}', word(0x1B, 0x1D)),
    character(Key::Backslash, "\\", 0x2B, '\\', '|', word(0x2B, 0x1C)),
    character(Key::Semicolon, ";", 0x27, ';', ':'),
    character(Key::Apostrophe, "'", 0x28, '\'', '"'),
    character(Key::Grave, "`", 0x29, '`', '~'),
    character(Key::Comma, ",", 0x33, ',', '<'),
    character(Key::Period, ".", 0x34, '.', '>'),
    character(Key::Slash, "/", 0x35, '/', '?'),
    {Key::Space,
     "Space",
     Group::Character,
     {word(0x39, ' '), word(0x39, ' '), word(0x39, ' '), 0},
     kNamedPlain},
    // The control keys.
    {Key::Esc, "Esc", Group::Control, {word(0x01, 0x1B), S, S, S}, kNamedPlain},
    {Key::Backspace,
     "Backspace",
     Group::Control,
     {word(0x0E, 0x08), S, word(0x0E, 0x7F), S},
     kNamedPlain},
    {Key::Tab, "Tab", Group::Control, {word(0x0F, 0x09), word(0x0F), S, S}, kNamedPlain},
    {Key::Enter, "Enter", Group::Control, {word(0x1C, 0x0D), S, word(0x1C, 0x0A), S}, kNamedPlain},
    // The function keys; F11 and F12 with the enhanced keyboard's codes.
    function(Key::F1, "F1", 0x3B, {.csi = 'P', .ss3 = 'P', .vt = {11}, .console = 'A'}),
    function(Key::F2, "F2", 0x3C, {.csi = 'Q', .ss3 = 'Q', .vt = {12}, .console = 'B'}),
    function(Key::F3, "F3", 0x3D, {.csi = 'R', .ss3 = 'R', .vt = {13}, .console = 'C'}),
    function(Key::F4, "F4", 0x3E, {.csi = 'S', .ss3 = 'S', .vt = {14}, .console = 'D'}),
    function(Key::F5, "F5", 0x3F, {.vt = {15}, .console = 'E'}),
    function(Key::F6, "F6", 0x40, {.vt = {17}}),
    function(Key::F7, "F7", 0x41, {.vt = {18}}),
    function(Key::F8, "F8", 0x42, {.vt = {19}}),
    function(Key::F9, "F9", 0x43, {.vt = {20}}),
    function(Key::F10, "F10", 0x44, {.vt = {21}}),
    {Key::F11,
     "F11",
     Group::Function,
     {word(0x85), word(0x87), word(0x89), word(0x8B)},
     kUnnamed,
     Key::None,
     {.vt = {23}}},
    {Key::F12,
     "F12",
     Group::Function,
     {word(0x86), word(0x88), word(0x8A), word(0x8C)},
     kUnnamed,
     Key::None,
     {.vt = {24}}},
    // The cursor block (the Ctrl forms of the standard table; Ctrl+Up, Down, Ins and Del are the
    // enhanced keyboard's).
    cursor(Key::Ins, "Ins", 0x52, 0x92, {.vt = {2}}),
    cursor(Key::Home, "Home", 0x47, 0x77, {.csi = 'H', .ss3 = 'H', .vt = {1, 7}}),
    cursor(Key::PgUp, "PgUp", 0x49, 0x84, {.vt = {5}}),
    cursor(Key::Del, "Del", 0x53, 0x93, {.vt = {3}}),
    cursor(Key::End, "End", 0x4F, 0x75, {.csi = 'F', .ss3 = 'F', .vt = {4, 8}}),
    cursor(Key::PgDn, "PgDn", 0x51, 0x76, {.vt = {6}}),
    cursor(Key::Right, "Right", 0x4D, 0x74, {.csi = 'C', .ss3 = 'C'}),
    cursor(Key::Left, "Left", 0x4B, 0x73, {.csi = 'D', .ss3 = 'D'}),
    cursor(Key::Down, "Down", 0x50, 0x91, {.csi = 'B', .ss3 = 'B'}),
    cursor(Key::Up, "Up", 0x48, 0x8D, {.csi = 'A', .ss3 = 'A'}, kNamedPlain | kNamedCtrl),
    // The keypad: Ctrl with minus, 5 and plus are the zoom window's large moves.
    keypad(Key::KpSlash, "KpSlash", 0x35, '/', 'o'),
    keypad(Key::KpStar, "KpStar", 0x37, '*', 'j'),
    keypad(Key::KpMinus, "KpMinus", 0x4A, '-', 'm', Key::None, word(0x8E), kNamedCtrl),
    keypad(Key::KpPlus, "KpPlus", 0x4E, '+', 'k', Key::None, word(0x90), kNamedCtrl),
    keypad(Key::KpEnter, "KpEnter", 0x1C, '\r', 'M', Key::None, word(0x1C, 0x0A)),
    keypad(Key::Kp1, "Kp1", 0x4F, '1', 'q', Key::End),
    keypad(Key::Kp2, "Kp2", 0x50, '2', 'r', Key::Down),
    keypad(Key::Kp3, "Kp3", 0x51, '3', 's', Key::PgDn),
    keypad(Key::Kp4, "Kp4", 0x4B, '4', 't', Key::Left),
    keypad(Key::Kp5, "Kp5", 0x4C, '5', 'u', Key::None, word(0x8F), kNamedCtrl),
    keypad(Key::Kp6, "Kp6", 0x4D, '6', 'v', Key::Right),
    keypad(Key::Kp7, "Kp7", 0x47, '7', 'w', Key::Home),
    keypad(Key::Kp8, "Kp8", 0x48, '8', 'x', Key::Up),
    keypad(Key::Kp9, "Kp9", 0x49, '9', 'y', Key::PgUp),
    keypad(Key::Kp0, "Kp0", 0x52, '0', 'p', Key::Ins),
    keypad(Key::KpDot, "KpDot", 0x53, '.', 'n', Key::Del),
};

// The marker for an unchanged form has to be caught first, since its low byte is not a character;
// it counts as 0, like a key that types nothing.
constexpr std::uint8_t characterOf(std::uint16_t form) {
  return form == kSame ? 0 : static_cast<std::uint8_t>(form & 0xFF);
}

// The keystroke that types each character 20h..7Eh: the first row whose key gives it alone or
// with Shift.
constexpr std::array<std::uint16_t, 0x80> kCharacterKeystrokes = [] {
  // Zero marks a character without a keystroke yet. It cannot be mistaken for a stored form,
  // because those have a character of 20h or more in their low byte.
  std::array<std::uint16_t, 0x80> table{};
  for (const KeyRow& row : kRows) {
    if (row.group != Group::Character && row.group != Group::Keypad) continue;
    for (const std::uint16_t form : {row.forms.plain, row.forms.shift}) {
      const std::uint8_t c = characterOf(form);
      // The range check keeps the index inside the table and drops the carriage return of KpEnter.
      // The test for 0 lets the earlier row win: '*' stays 092Ah from Shift with 8 when the
      // keypad's 372Ah comes along.
      if (c >= 0x20 && c < 0x7F && table[c] == 0) table[c] = form;
    }
  }
  return table;
}();

// The name must be longer than the prefix, so a bare "Ctrl-" matches nothing. The comparison is
// case-sensitive: "Ctrl-A" leaves "A" and matches, "ctrl-a" does not.
bool matches(std::string_view name, std::string_view prefix, const char* rowName) {
  return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(prefix.size()) == rowName;
}

}  // namespace

std::span<const KeyRow> catalogue() { return kRows; }

// Null for a key that has no row, such as Key::None; callers with a key from outside the table
// must check.
const KeyRow* rowOf(Key key) {
  for (const KeyRow& row : kRows)
    if (row.key == key) return &row;
  return nullptr;
}

// Looks at unshifted characters of the main block only: 'a' finds the row of A, while 'A', '!' and
// 0 find none.
const KeyRow* rowTyping(std::uint8_t character) {
  for (const KeyRow& row : kRows)
    if (row.group == Group::Character && characterOf(row.forms.plain) == character) return &row;
  return nullptr;
}

// Alt goes before Ctrl and Ctrl before Shift, and a modifier marked as unchanged hands over to the
// next one held. Alt and Ctrl with A give the Alt form 1E00h, but with Left, which has no Alt
// form, they give 7300h. The result may be 0, for a combination without a keystroke.
std::uint16_t keystroke(const KeyRow& row, Modifiers held) {
  if (held.alt && row.forms.alt != kSame) return row.forms.alt;
  if (held.ctrl && row.forms.ctrl != kSame) return row.forms.ctrl;
  if (held.shift && row.forms.shift != kSame) return row.forms.shift;
  return row.forms.plain;
}

std::optional<std::uint16_t> namedKeystroke(std::string_view name) {
  // A row answers only to the forms its flags name, even where the key has others: "Ctrl-Up" gives
  // 8D00h, but "Ctrl-Left" is unknown, and so is a plain "A".
  for (const KeyRow& row : kRows) {
    if ((row.named & kNamedPlain) && name == row.name) return row.forms.plain;
    if ((row.named & kNamedShift) && matches(name, "Shift-", row.name))
      return keystroke(row, {.shift = true});
    if ((row.named & kNamedCtrl) && matches(name, "Ctrl-", row.name))
      return keystroke(row, {.ctrl = true});
    if ((row.named & kNamedAlt) && matches(name, "Alt-", row.name))
      return keystroke(row, {.alt = true});
  }
  return std::nullopt;
}

std::optional<std::uint16_t> characterKeystroke(std::uint8_t character) {
  // Tab sits in the control group, which the character table leaves out. The row exists, so the
  // pointer needs no check.
  if (character == '\t') return rowOf(Key::Tab)->forms.plain;
  // Characters from 80h up have no key in the table and travel with scan code 0; returning here
  // also keeps them from indexing past the table's 80h entries.
  if (character >= 0x80) return word(0, character);
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  return kCharacterKeystrokes[character];
}

std::optional<std::uint16_t> controlKeystroke(std::uint8_t character) {
  if (character >= 0x20) return std::nullopt;
  // The control keys come first because letters with Ctrl share their characters: 08h must become
  // Backspace (0E08h), not Ctrl-H (2308h).
  for (const KeyRow& row : kRows)
    if (row.group == Group::Control && characterOf(row.forms.plain) == character)
      return row.forms.plain;
  for (const KeyRow& row : kRows) {
    const std::uint16_t ctrl = row.forms.ctrl;
    // Both 0 and the unchanged marker read as character 0, so without these tests a request for
    // NUL would stop at a key with no Ctrl form. With them it reaches Ctrl-2, 0300h.
    if (row.group == Group::Character && ctrl != 0 && ctrl != kSame &&
        characterOf(ctrl) == character)
      return ctrl;
  }
  return std::nullopt;
}

// Folds a keystroke into one number: the character if there is one, otherwise the negated scan
// code. 1E61h becomes 97, Up (4800h) becomes -72. The scan code of a character key is lost.
int keyCode(std::uint16_t keystroke) {
  const int character = keystroke & 0xFF;
  return character != 0 ? character : -(keystroke >> 8);
}

// Reverses keyCode() as far as possible. A character may come back as a different key: the
// keypad's 4F31h has code 49, which returns as 0231h.
std::optional<std::uint16_t> keystrokeOfCode(int code) {
  if (code > 0 && code < 0x20) return controlKeystroke(static_cast<std::uint8_t>(code));
  if (code > 0 && code <= 0xFF) return characterKeystroke(static_cast<std::uint8_t>(code));
  // Rejects 0 and anything whose scan code would not fit in a byte, so the cast below loses
  // nothing.
  if (code >= 0 || code < -0xFF) return std::nullopt;
  const std::uint16_t wanted = word(static_cast<std::uint8_t>(-code));
  // The value is already known; the search only makes sure that some key produces it, in whichever
  // form. Code -15 is accepted as 0F00h, the Shift form of Tab.
  for (const KeyRow& row : kRows)
    for (const std::uint16_t form :
         {row.forms.plain, row.forms.shift, row.forms.ctrl, row.forms.alt})
      if (form == wanted) return form;
  return std::nullopt;
}

}  // namespace keys
