/*
 * Runs key scripts through parseKeyScript and compares the result with tables of expected
 * keystrokes, actions and error messages. Valid scripts give a list of tokens: the first test
 * flattens it to bare keystroke words, the second looks into the tokens for paths, poll counts and
 * order. Scripts with a fault must give no list and put one exact message in the error string. The
 * parser is called directly, so no machine or host is set up and the tests share no state.
 */
#include "frontend/common/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

struct KeystrokeCase {
  const char* script;
  // Each word holds the scan code in the high byte and the character in the low byte: 0x1E61 is
  // scan code 1Eh with 61h, the letter a. Keys without a character have a low byte of 0, and the
  // Norwegian letters a high byte of 0.
  std::vector<std::uint16_t> keystrokes;
};

std::vector<std::uint16_t> keystrokesOf(const std::vector<ScriptToken>& tokens) {
  std::vector<std::uint16_t> out;
  for (const ScriptToken& t : tokens) {
    // A failed check here does not stop the loop, so an action token still adds its word and the
    // comparison of the lists fails as well.
    EXPECT_EQ(t.kind, TokenKind::Keystroke);
    out.push_back(t.keystroke);
  }
  return out;
}

TEST(KeyScriptParse, TypesEveryKindOfKeystroke) {
  // Line breaks type nothing, so "a\r\nb\nc\r" gives three keystrokes. A brace is typed as {{} or
  // {}}, though a lone } also stands for itself. {Ctrl-M} and {Enter} share the character 0Dh but
  // differ in scan code, 32h against 1Ch.
  const KeystrokeCase cases[] = {
      {"a", {0x1E61}},
      {"A", {0x1E41}},
      {"1", {0x0231}},
      {"zZ", {0x2C7A, 0x2C5A}},
      {" ", {0x3920}},
      {"!@#$%^&*()",
       {0x0221, 0x0340, 0x0423, 0x0524, 0x0625, 0x075E, 0x0826, 0x092A, 0x0A28, 0x0B29}},
      {"-_=+", {0x0C2D, 0x0C5F, 0x0D3D, 0x0D2B}},
      {"[]\\|`~", {0x1A5B, 0x1B5D, 0x2B5C, 0x2B7C, 0x2960, 0x297E}},
      {";:'\",<.>/?",
       {0x273B, 0x273A, 0x2827, 0x2822, 0x332C, 0x333C, 0x342E, 0x343E, 0x352F, 0x353F}},
      {"0", {0x0B30}},
      {"æøåÆØÅ", {0x0091, 0x009B, 0x0086, 0x0092, 0x009D, 0x008F}},
      {"\t", {0x0F09}},
      {"{Enter}{Esc}{Tab}{Backspace}{Space}", {0x1C0D, 0x011B, 0x0F09, 0x0E08, 0x3920}},
      {"{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300}},
      {"{F1}{F2}{F9}{F10}", {0x3B00, 0x3C00, 0x4300, 0x4400}},
      {"{Shift-F1}{Shift-F10}", {0x5400, 0x5D00}},
      {"{Ctrl-A}{Ctrl-M}{Ctrl-Z}", {0x1E01, 0x320D, 0x2C1A}},
      {"{Alt-A}{Alt-X}{Alt-Z}", {0x1E00, 0x2D00, 0x2C00}},
      {"{Ctrl-Up}{Ctrl-KpMinus}{Ctrl-Kp5}{Ctrl-KpPlus}", {0x8D00, 0x8E00, 0x8F00, 0x9000}},
      {"{key 1C0D}{key abcd}{key 0000}", {0x1C0D, 0xABCD, 0x0000}},
      {"{{}{}}{ }{x}{ø}", {0x1A7B, 0x1B7D, 0x3920, 0x2D78, 0x009B}},
      {"}", {0x1B7D}},
      {"a\r\nb\nc\r", {0x1E61, 0x3062, 0x2E63}},
      {"{Esc}\n{Enter}", {0x011B, 0x1C0D}},
      {"", {}},
  };
  for (const KeystrokeCase& c : cases) {
    std::string error;
    const auto tokens = parseKeyScript(c.script, error);
    // The empty script must pass here too: it gives a list without tokens, which is not a failure.
    ASSERT_TRUE(tokens) << c.script << ": " << error;
    EXPECT_EQ(keystrokesOf(*tokens), c.keystrokes) << c.script;
  }
}

TEST(KeyScriptParse, ActionsKeepTheirArgumentsAndOrder) {
  std::string error;
  const auto tokens =
      parseKeyScript("{Esc}{snap  my pic.png }{ScrollLock}{poll 12}x{dump d.json}", error);
  ASSERT_TRUE(tokens) << error;
  // Six written pieces give five tokens, because {poll 12} merges into the x after it. The size
  // must hold before the tokens are indexed.
  ASSERT_EQ(tokens->size(), 5u);
  EXPECT_EQ((*tokens)[0].keystroke, 0x011B);
  EXPECT_FALSE((*tokens)[0].pollChecks);
  EXPECT_EQ((*tokens)[1].kind, TokenKind::Snap);
  // Blanks around the file name are dropped, the one inside it is kept.
  EXPECT_EQ((*tokens)[1].path, "my pic.png");
  EXPECT_EQ((*tokens)[2].kind, TokenKind::ScrollLock);
  EXPECT_EQ((*tokens)[3].kind, TokenKind::Keystroke);
  EXPECT_EQ((*tokens)[3].keystroke, 0x2D78);
  EXPECT_EQ((*tokens)[3].pollChecks, 12u);
  // Counts the {poll 12} and the x that make up this one token.
  EXPECT_EQ((*tokens)[3].writtenTokens, 2);
  EXPECT_EQ((*tokens)[4].kind, TokenKind::Dump);
  EXPECT_EQ((*tokens)[4].path, "d.json");
}

struct ErrorCase {
  const char* script;
  const char* expected;  // the whole message
};

TEST(KeyScriptParse, FaultsNameTheirKindAndPosition) {
  // Positions start at 1 and count characters, not bytes: the emoji after the two-byte æ is at 2.
  // A fault in braces is reported at the opening brace, and a {poll} without its keystroke at the
  // {poll} itself. The counts 0 and 1000000001 lie just outside the two ends of the range.
  const ErrorCase cases[] = {
      {"ab{Foo}", "key script, position 3: unknown key name {Foo}"},
      {"{enter}", "key script, position 1: unknown key name {enter}"},
      {"{F11}", "key script, position 1: unknown key name {F11}"},
      {"{Esc x}", "key script, position 1: unknown key name {Esc x}"},
      {"{}", "key script, position 1: unknown key name {}"},
      {"x€", "key script, position 2: the character U+20AC is not in code page 865"},
      {"æ😀", "key script, position 2: the character U+1F600 is not in code page 865"},
      {"a\x07",
       "key script, position 2: the control character U+0007 cannot be typed as it is; use a named "
       "key or {key HHHH}"},
      {"{poll}x",
       "key script, position 1: {poll} needs a number of key checks from 1 to 1000000000"},
      {"{poll x}x",
       "key script, position 1: {poll} needs a number of key checks from 1 to 1000000000"},
      {"{poll 0}x",
       "key script, position 1: {poll} needs a number of key checks from 1 to 1000000000"},
      {"{poll 1000000001}x",
       "key script, position 1: {poll} needs a number of key checks from 1 to 1000000000"},
      {"a{poll 3}", "key script, position 2: {poll} must be followed by a keystroke"},
      {"{poll 3}{dump d}", "key script, position 1: {poll} must be followed by a keystroke"},
      {"{poll 3}{poll 4}x", "key script, position 1: {poll} must be followed by a keystroke"},
      {"ab{Enter", "key script, position 3: unclosed {"},
      {"{Enter\n}", "key script, position 1: unclosed {"},
      {"{", "key script, position 1: unclosed {"},
      {"{key 1C0}",
       "key script, position 1: {key} needs a keystroke of four hex digits, as in {key 1C0D}"},
      {"{key 1C0DX}",
       "key script, position 1: {key} needs a keystroke of four hex digits, as in {key 1C0D}"},
      {"{key}",
       "key script, position 1: {key} needs a keystroke of four hex digits, as in {key 1C0D}"},
      {"{snap}", "key script, position 1: {snap} needs a file name"},
      {"{dump   }", "key script, position 1: {dump} needs a file name"},
      {"ab\xC3", "key script, position 3: not valid UTF-8"},
  };
  for (const ErrorCase& c : cases) {
    std::string error;
    EXPECT_FALSE(parseKeyScript(c.script, error)) << c.script;
    EXPECT_EQ(error, c.expected) << c.script;
    // The message stays on one line even when the script has a line break inside its braces.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace frontend
