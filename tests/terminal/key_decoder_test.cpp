// The key decoder against the byte sequences that xterm, VT220, rxvt and the Linux console send.
#include "frontend/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace frontend::terminal {
namespace {

using Clock = KeyDecoder::Clock;
using Kind = InputEvent::Kind;

// The word holds the scan code in its high byte and the code page 865 character in its low byte:
// 'a' is scan code 0x1E and character 0x61, so 0x1E61. Keys without a character have a low byte of
// 0 (Up is 0x4800), and the Norwegian letters are expected with scan code 0 (æ is 0x0091).
InputEvent key(std::uint16_t word) { return {Kind::Keystroke, word}; }

// Decodes bytes that arrive at once, then lets the lone-Esc wait pass.
std::vector<InputEvent> decode(const std::string& bytes) {
  // A new decoder for each call keeps one case's unfinished sequence out of the next. Time is
  // passed in as an argument, so the wait passes without sleeping; expiring at exactly kLoneEscMs
  // must already count as over.
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  const Clock::time_point t0{};
  decoder.feed(bytes, t0, out);
  decoder.expire(t0 + std::chrono::milliseconds(kLoneEscMs), out);
  return out;
}

TEST(KeyDecoder, SequencesBecomeThePcsKeystrokes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  // Some strings are split in two because a hex escape takes every hex digit after it: "\x1b1" in
  // one piece would be a single escape, not Esc and '1'. The pairs with a doubled Esc belong
  // together: alone it gives two Esc keys, but followed by "[A" it gives one arrow, so the decoder
  // cannot report the first Esc as soon as the second arrives.
  const std::vector<Case> cases = {
      {"letter", "a", {key(0x1E61)}},
      {"capital", "X", {key(0x2D58)}},
      {"æøå in UTF-8",
       "æøåÆØÅ",
       {key(0x0091), key(0x009B), key(0x0086), key(0x0092), key(0x009D), key(0x008F)}},
      {"a character outside code page 865 is dropped", "€a", {key(0x1E61)}},
      {"Enter", "\r", {key(0x1C0D)}},
      {"Tab", "\t", {key(0x0F09)}},
      {"Backspace (DEL)", "\x7f", {key(0x0E08)}},
      {"Ctrl-C is a keystroke", "\x03", {key(0x2E03)}},
      {"Ctrl-Z is a keystroke", "\x1a", {key(0x2C1A)}},
      {"Ctrl-Y", "\x19", {key(0x1519)}},
      {"Ctrl-L redraws", "\x0c", {{Kind::Redraw, 0}}},
      {"lone Esc", "\x1b", {key(0x011B)}},
      {"Alt-X", "\x1bx", {key(0x2D00)}},
      {"Alt-Shift-X", "\x1bX", {key(0x2D00)}},
      {"Alt-1",
       "\x1b"
       "1",
       {key(0x7800)}},
      {"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", {key(0x4800), key(0x5000), key(0x4B00), key(0x4D00)}},
      {"arrows in cursor key mode", "\x1bOA\x1bOD", {key(0x4800), key(0x4B00)}},
      {"Shift and Alt arrows are arrows", "\x1b[1;2A\x1b[1;3C", {key(0x4800), key(0x4D00)}},
      {"Ctrl+Up and the large moves",
       "\x1b[1;5A\x1b[1;5D\x1b[1;5C\x1b[1;5B",
       {key(0x8D00), key(0x8E00), key(0x8F00), key(0x9000)}},
      {"rxvt Ctrl arrows", "\x1bOd\x1bOb", {key(0x8E00), key(0x9000)}},
      {"Home End xterm", "\x1b[H\x1b[F", {key(0x4700), key(0x4F00)}},
      {"Home End VT220",
       "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {key(0x4700), key(0x4F00), key(0x4700), key(0x4F00)}},
      {"Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {key(0x5200), key(0x5300), key(0x4900), key(0x5100)}},
      {"Ctrl PgUp, Ctrl Home", "\x1b[5;5~\x1b[1;5H", {key(0x8400), key(0x7700)}},
      {"F1-F4 SS3",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {key(0x3B00), key(0x3C00), key(0x3D00), key(0x3E00)}},
      {"F5-F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {key(0x3F00), key(0x4000), key(0x4100), key(0x4200), key(0x4300), key(0x4400)}},
      {"Shift-F1, Ctrl-F2, Alt-F10",
       "\x1b[1;2P\x1b[1;5Q\x1b[21;3~",
       {key(0x5400), key(0x5F00), key(0x7100)}},
      {"Linux console F1 F5", "\x1b[[A\x1b[[E", {key(0x3B00), key(0x3F00)}},
      {"VT220 F1", "\x1b[11~", {key(0x3B00)}},
      {"F11 and Shift-F12", "\x1b[23~\x1b[24;2~", {key(0x8500), key(0x8800)}},
      {"F12 toggles Scroll Lock", "\x1b[24~", {{Kind::ToggleScrollLock, 0}}},
      {"keypad in application mode",
       "\x1bOk\x1bOm\x1bOp\x1bOM",
       {key(0x4E2B), key(0x4A2D), key(0x5230), key(0x1C0D)}},
      {"Ctrl keypad large moves",
       "\x1bO5m\x1b[1;5E\x1bO5k",
       {key(0x8E00), key(0x8F00), key(0x9000)}},
      {"Esc Esc is Esc, then the second waits", "\x1b\x1b", {key(0x011B), key(0x011B)}},
      {"rxvt Alt arrow", "\x1b\x1b[A", {key(0x4800)}},
      {"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2c\x1b[200zq", {key(0x1071)}},
      {"a broken sequence keeps the next key", "\x1b[12\x01", {key(0x1E01)}},
      {"cut UTF-8 is dropped",
       "\xc3"
       "a",
       {key(0x1E61)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list is compared, so a stray extra event fails a case just as a missing one does;
    // this is what shows that unknown sequences leave nothing behind but the key after them.
    EXPECT_EQ(decode(c.bytes), c.events);
  }
}

TEST(KeyDecoder, EscWaitsForWhatFollows) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  const Clock::time_point t0{};
  decoder.feed("\x1b", t0, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  // One millisecond short of the limit the Esc must still be held; reported here, it would split
  // an arrow key that arrives in two reads.
  decoder.expire(t0 + std::chrono::milliseconds(kLoneEscMs - 1), out);
  EXPECT_TRUE(out.empty());
  // The rest of an arrow key arrives in a second read, before the wait is over.
  decoder.feed("[", t0 + std::chrono::milliseconds(10), out);
  // Completes Esc [ B, the Down arrow. It must come out as the single word 0x5000, with no Esc
  // before it, and leave no wait pending.
  decoder.feed("B", t0 + std::chrono::milliseconds(20), out);
  EXPECT_EQ(out, std::vector<InputEvent>{key(0x5000)});
  EXPECT_FALSE(decoder.deadline().has_value());
  // A cut UTF-8 character waits too.
  out.clear();
  // The bytes C3 A6 are æ in UTF-8, which is 0x91 in code page 865. The first byte alone must give
  // no event of its own.
  decoder.feed("\xc3", t0, out);
  decoder.feed("\xa6", t0, out);
  EXPECT_EQ(out, std::vector<InputEvent>{key(0x0091)});
}

// Whatever bytes came before (random ones, cut sequences, stray UTF-8), once the lone-Esc wait
// has passed the next key arrives as itself.
TEST(KeyDecoder, AfterAnyBytesTheNextKeyArrives) {
  // A fixed seed, and plain remainders instead of library distributions, give the same byte
  // strings on every platform, so a failing round can be repeated.
  std::mt19937 random(14);
  const std::string pieces[] = {"\x1b",  "[",        "O",    "1",    ";",   "5", "~",
                                "\xc3",  "\xe2\x94", "\x80", "?",    "<",   "M", "\x1b[",
                                "\x1bO", "\x1b\x1b", "a",    "\x7f", "\x00"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = int(random() % 12);
    for (int i = 0; i < length; ++i) {
      // About a third of the picks are one arbitrary byte; the others are fragments of real
      // sequences, which reach the decoder's half-finished states far more often than pure noise
      // would.
      if (random() % 3 == 0) bytes += char(random() % 256);
      else bytes += pieces[random() % std::size(pieces)];
    }
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    const Clock::time_point t0{};
    decoder.feed(bytes, t0, out);
    decoder.expire(t0 + std::chrono::milliseconds(kLoneEscMs), out);
    EXPECT_FALSE(decoder.deadline().has_value());
    // What the noise itself decoded to does not matter here, only the key that follows it.
    out.clear();
    decoder.feed("x", t0 + std::chrono::milliseconds(kLoneEscMs + 1), out);
    // An Esc still held from the noise would turn this x into Alt-X, 0x2D00, and an open sequence
    // would swallow it; the plain key is 0x2D78.
    ASSERT_EQ(out, std::vector<InputEvent>{key(0x2D78)}) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace frontend::terminal
