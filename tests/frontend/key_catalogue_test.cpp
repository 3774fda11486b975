// The key catalogue: its rows agree with each other and with the program's own key constants, so
// that every frontend, the key script and the pointer gestures type the keys the program reads.
#include "frontend/common/key_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "screen/keyboard.h"
#include "shell/program_view.h"

namespace keys {
namespace {

TEST(KeyCatalogue, TheProgramsKeyConstantsAreItsKeys) {
  const std::pair<int, const char*> constants[] = {
      {kKeyEnter, "Enter"},  {kKeyEsc, "Esc"},     {kKeyBackspace, "Backspace"},
      {kKeyCtrlY, "Ctrl-Y"}, {kKeyF1, "F1"},       {kKeyF10, "F10"},
      {kKeyHome, "Home"},    {kKeyUp, "Up"},       {kKeyPgUp, "PgUp"},
      {kKeyLeft, "Left"},    {kKeyRight, "Right"}, {kKeyEnd, "End"},
      {kKeyDown, "Down"},    {kKeyPgDn, "PgDn"},   {kKeyIns, "Ins"},
      {kKeyDel, "Del"},
  };
  for (const auto& [code, name] : constants) {
    SCOPED_TRACE(name);
    const auto named = namedKeystroke(name);
    ASSERT_TRUE(named);
    EXPECT_EQ(keyCode(*named), code);
    EXPECT_EQ(keystrokeOfCode(code), named);
  }
}

// The keys of the program's view, which the pointer gestures type, are keys of the catalogue and
// read back as the same key codes; the zoom window's large moves are the catalogue's Ctrl keys.
TEST(KeyCatalogue, TheProgramViewsKeysAreItsKeys) {
  const pc::ZoomKeys& z = programView().zoomRules.keys;
  const pc::ChoiceKeys& c = programView().choiceKeys;
  const int codes[] = {z.left,   z.right,   z.up,      z.down,      z.home,       z.end,
                       z.pgUp,   z.pgDn,    z.largeUp, z.largeLeft, z.largeRight, z.largeDown,
                       z.larger, z.smaller, z.commit,  z.leave,     c.left,       c.right,
                       c.up,     c.down,    c.choose};
  for (const int code : codes) {
    SCOPED_TRACE(code);
    const auto keystroke = keystrokeOfCode(code);
    ASSERT_TRUE(keystroke);
    EXPECT_EQ(keyCode(*keystroke), code);
  }
  EXPECT_EQ(keystrokeOfCode(z.largeUp), namedKeystroke("Ctrl-Up"));
  EXPECT_EQ(keystrokeOfCode(z.largeLeft), namedKeystroke("Ctrl-KpMinus"));
  EXPECT_EQ(keystrokeOfCode(z.largeRight), namedKeystroke("Ctrl-Kp5"));
  EXPECT_EQ(keystrokeOfCode(z.largeDown), namedKeystroke("Ctrl-KpPlus"));
}

TEST(KeyCatalogue, EveryKeyHasOneRowAndEveryNameOneKeystroke) {
  std::set<Key> seen;
  std::set<std::string> names;
  for (const KeyRow& row : catalogue()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(seen.insert(row.key).second) << "a second row for the key";
    EXPECT_EQ(rowOf(row.key), &row);
    EXPECT_NE(row.forms.plain, kSame);
    const std::pair<int, const char*> forms[] = {
        {kNamedPlain, ""}, {kNamedShift, "Shift-"}, {kNamedCtrl, "Ctrl-"}, {kNamedAlt, "Alt-"}};
    for (const auto& [bit, prefix] : forms) {
      if (!(row.named & bit)) continue;
      const std::string name = prefix + std::string(row.name);
      EXPECT_TRUE(names.insert(name).second) << name << " names two keystrokes";
      const auto word = namedKeystroke(name);
      ASSERT_TRUE(word) << name;
      EXPECT_NE(*word, 0) << name << " types nothing";
    }
    if (row.cursor != Key::None) {
      ASSERT_NE(rowOf(row.cursor), nullptr);
      EXPECT_EQ(rowOf(row.cursor)->group, Group::Cursor);
    }
  }
}

// The terminal's sequences name one key each, so the decoder reads them without doubt.
TEST(KeyCatalogue, EveryTerminalSequenceNamesOneKey) {
  std::set<std::pair<char, int>> sequences;  // (kind, final or number)
  for (const KeyRow& row : catalogue()) {
    SCOPED_TRACE(row.name);
    const TerminalForms& t = row.terminal;
    const std::pair<char, int> named[] = {
        {'[', t.csi}, {'O', t.ss3}, {'c', t.console}, {'~', t.vt[0]}, {'~', t.vt[1]}};
    for (const auto& sequence : named)
      if (sequence.second != 0) {
        EXPECT_TRUE(sequences.insert(sequence).second);
      }
  }
}

TEST(KeyCatalogue, EveryCharacterHasTheKeystrokeThatTypesIt) {
  for (int c = 0; c < 0x100; ++c) {
    SCOPED_TRACE(c);
    const auto typed = characterKeystroke(static_cast<std::uint8_t>(c));
    const auto control = controlKeystroke(static_cast<std::uint8_t>(c));
    if (c < 0x20) {
      ASSERT_TRUE(control);
      EXPECT_EQ(*control & 0xFF, c);
      EXPECT_EQ(typed.has_value(), c == '\t');
    } else if (c == 0x7F) {
      EXPECT_FALSE(typed);
    } else {
      ASSERT_TRUE(typed);
      EXPECT_EQ(keyCode(*typed), c);
      EXPECT_EQ(*typed >> 8 == 0, c >= 0x80) << "US scan codes below 80h, none above";
    }
  }
  // Enter, Tab, Backspace and Esc are their own keys, not Ctrl-M, Ctrl-I, Ctrl-H and Ctrl-[.
  EXPECT_EQ(controlKeystroke('\r'), 0x1C0D);
  EXPECT_EQ(controlKeystroke('\t'), 0x0F09);
  EXPECT_EQ(controlKeystroke('\b'), 0x0E08);
  EXPECT_EQ(controlKeystroke(0x1B), 0x011B);
  EXPECT_EQ(controlKeystroke(0x00), 0x0300);
}

TEST(KeyCatalogue, ModifiersTakeTheStrongestFormAKeyHas) {
  const KeyRow& f1 = *rowOf(Key::F1);
  EXPECT_EQ(keystroke(f1, {}), 0x3B00);
  EXPECT_EQ(keystroke(f1, {.shift = true}), 0x5400);
  EXPECT_EQ(keystroke(f1, {.shift = true, .ctrl = true}), 0x5E00);
  EXPECT_EQ(keystroke(f1, {.ctrl = true, .alt = true}), 0x6800);
  // Alt changes no cursor key: the Ctrl form, or the plain one.
  const KeyRow& up = *rowOf(Key::Up);
  EXPECT_EQ(keystroke(up, {.alt = true}), 0x4800);
  EXPECT_EQ(keystroke(up, {.ctrl = true, .alt = true}), 0x8D00);
  // A character key without a Ctrl form types nothing with Ctrl.
  EXPECT_EQ(keystroke(*rowOf(Key::Digit1), {.ctrl = true}), 0);
  EXPECT_EQ(keystroke(*rowOf(Key::Tab), {.shift = true, .ctrl = true}), 0x0F00);
}

}  // namespace
}  // namespace keys
