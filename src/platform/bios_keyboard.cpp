#include "platform/bios_keyboard.h"

#include <cstdio>
#include <string>

#include "platform/bios_data_area.h"
#include "platform/diagnostics.h"
#include "platform/machine.h"

namespace bios {
namespace {

// The ring's bounds as the data area gives them (40:80h, 40:82h). Bounds that cannot describe a
// ring of at least two words inside segment 40h fall back to the standard 40:1Eh..3Eh, so that a
// program that scribbles over them still gets a working buffer.
struct Ring {
  std::uint16_t start;
  std::uint16_t end;
};

Ring ring(const pc::Hardware& hw) {
  const std::uint16_t start = bda::readWord(hw, bda::kKeyboardBufferStart);
  const std::uint16_t end = bda::readWord(hw, bda::kKeyboardBufferEnd);
  const bool sane = start < end && end - start >= 4 && (start % 2) == 0 && (end - start) % 2 == 0;
  if (sane) return {start, end};
  return {bda::kKeyboardBuffer, static_cast<std::uint16_t>(bda::kKeyboardBuffer + 32)};
}

// A head or tail pointer stepped to the next word of the ring.
std::uint16_t advance(const Ring& r, std::uint16_t at) {
  const auto next = static_cast<std::uint16_t>(at + 2);
  return next >= r.end ? r.start : next;
}

// A head or tail pointer that lies outside the ring (or between two words) means an empty buffer.
bool pointersValid(const Ring& r, std::uint16_t head, std::uint16_t tail) {
  const auto inside = [&](std::uint16_t p) {
    return p >= r.start && p < r.end && (p - r.start) % 2 == 0;
  };
  return inside(head) && inside(tail);
}

std::optional<std::uint16_t> oldestKeystroke(pc::Hardware& hw) {
  const Ring r = ring(hw);
  const std::uint16_t head = bda::readWord(hw, bda::kKeyboardHead);
  const std::uint16_t tail = bda::readWord(hw, bda::kKeyboardTail);
  if (!pointersValid(r, head, tail)) {
    bda::writeWord(hw, bda::kKeyboardHead, r.start);
    bda::writeWord(hw, bda::kKeyboardTail, r.start);
    return std::nullopt;
  }
  if (head == tail) return std::nullopt;
  return bda::readWord(hw, head);
}

// A keystroke for the log: the word, and its character where it is printable ASCII.
std::string describe(std::uint16_t keystroke) {
  char text[32];
  const int character = keystroke & 0xFF;
  if (character >= 0x20 && character < 0x7F)
    std::snprintf(text, sizeof text, "%04Xh '%c'", keystroke, character);
  else std::snprintf(text, sizeof text, "%04Xh", keystroke);
  return text;
}

}  // namespace

// INT 16h AH=01h: keystroke status.
std::optional<std::uint16_t> peekKeystroke() {
  pc::Machine& m = pc::machine();
  ++m.counters.keyboard[0x01];
  ++m.counters.keyChecks;
  // The frontend may deliver a keystroke at this very check, so it is told before the answer.
  if (m.host) m.host->keyCheck();
  return oldestKeystroke(m);
}

// INT 16h AH=00h: read a keystroke, waiting while the buffer is empty.
std::uint16_t readKeystroke() {
  pc::Machine& m = pc::machine();
  ++m.counters.keyboard[0x00];
  std::optional<std::uint16_t> keystroke = oldestKeystroke(m);
  while (!keystroke) {
    if (!m.host) throw pc::ExitRequest{3};
    m.host->keyWait();
    keystroke = oldestKeystroke(m);
  }
  const Ring r = ring(m);
  bda::writeWord(m, bda::kKeyboardHead, advance(r, bda::readWord(m, bda::kKeyboardHead)));
  return *keystroke;
}

// INT 09h, the keyboard interrupt's last step: put the keystroke at the tail of the ring.
bool storeKeystroke(std::uint16_t keystroke) {
  pc::Machine& m = pc::machine();
  oldestKeystroke(m);  // repairs pointers that lie outside the ring
  const Ring r = ring(m);
  const std::uint16_t tail = bda::readWord(m, bda::kKeyboardTail);
  const std::uint16_t next = advance(r, tail);
  if (next == bda::readWord(m, bda::kKeyboardHead)) {  // full: one word stays free
    TROLLDYP_LOG(pc::kLogKeys, "keystroke %s: the keyboard buffer is full; dropped",
                 describe(keystroke).c_str());
    return false;
  }
  bda::writeWord(m, tail, keystroke);
  bda::writeWord(m, bda::kKeyboardTail, next);
  TROLLDYP_LOG(pc::kLogKeys, "keystroke %s stored", describe(keystroke).c_str());
  return true;
}

int keystrokesWaiting() {
  pc::Machine& m = pc::machine();
  if (!oldestKeystroke(m)) return 0;
  const Ring r = ring(m);
  const int head = bda::readWord(m, bda::kKeyboardHead);
  const int tail = bda::readWord(m, bda::kKeyboardTail);
  const int bytes = tail >= head ? tail - head : (r.end - r.start) - (head - tail);
  return bytes / 2;
}

// INT 09h with the Scroll Lock key: the flag at 40:17h bit 4 changes.
void toggleScrollLock() { bda::setScrollLock(!bda::scrollLock()); }

}  // namespace bios
