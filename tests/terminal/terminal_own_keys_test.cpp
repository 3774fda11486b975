// The terminal's own keys as the manual lists them (src/manual/keys.cpp), against the key
// decoder: each press the rows name does what they say, and no other key or control byte does
// anything but type a keystroke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/common/key_catalogue.h"
#include "frontend/terminal/key_decoder.h"
#include "manual/manual.h"

namespace frontend::terminal {
namespace {

using Kind = InputEvent::Kind;

std::vector<InputEvent> decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  const KeyDecoder::Clock::time_point t0{};
  decoder.feed(bytes, t0, out);
  decoder.expire(t0 + std::chrono::milliseconds(kLoneEscMs), out);
  return out;
}

// What xterm sends for a key with modifiers: a control byte for Ctrl with a letter, CSI with the
// modifier parameter for the cursor and function keys; nothing for a key it has no form of.
std::string xtermBytes(const keys::KeyRow& row, keys::Modifiers held) {
  const int modifier = 1 + (held.shift ? 1 : 0) + (held.alt ? 2 : 0) + (held.ctrl ? 4 : 0);
  const std::string parameter = modifier > 1 ? ";" + std::to_string(modifier) : "";
  if (row.terminal.csi) return "\x1b[" + (modifier > 1 ? "1" + parameter : "") + row.terminal.csi;
  if (row.terminal.vt[0]) return "\x1b[" + std::to_string(row.terminal.vt[0]) + parameter + "~";
  if (row.group == keys::Group::Character && held.ctrl && !held.alt && row.name[1] == '\0' &&
      row.name[0] >= 'A' && row.name[0] <= 'Z')
    return std::string(1, static_cast<char>(row.name[0] - 0x40));
  return {};
}

std::vector<keys::Modifiers> alsoHeld(bool anyModifiers, keys::Modifiers held) {
  if (!anyModifiers) return {held};
  std::vector<keys::Modifiers> all;
  for (int bits = 0; bits < 8; ++bits)
    all.push_back({.shift = held.shift || (bits & 1) != 0,
                   .ctrl = held.ctrl || (bits & 2) != 0,
                   .alt = held.alt || (bits & 4) != 0});
  return all;
}

TEST(TerminalOwnKeys, EachKeyTheManualNamesDoesWhatItSays) {
  for (const manual::OwnKey& own : manual::terminalKeys()) {
    for (const manual::OwnPress& press : own.presses) {
      if (press.key == keys::Key::None) break;
      for (const keys::Modifiers held : alsoHeld(own.anyModifiers, press.held)) {
        const std::string bytes = xtermBytes(*keys::rowOf(press.key), held);
        if (bytes.empty()) continue;  // a combination the terminal cannot send
        SCOPED_TRACE(std::string(own.keys) + " as " + bytes.substr(1));
        InputEvent wanted;
        switch (own.effect) {
          case manual::OwnEffect::ScrollLock: wanted = {Kind::ToggleScrollLock}; break;
          case manual::OwnEffect::Redraw: wanted = {Kind::Redraw}; break;
          case manual::OwnEffect::StandIn:
            wanted = {Kind::Keystroke, keys::keystroke(*keys::rowOf(press.standsFor), held)};
            break;
          default: FAIL() << "the terminal has no such key";
        }
        EXPECT_EQ(decode(bytes), std::vector<InputEvent>{wanted});
      }
    }
  }
}

TEST(TerminalOwnKeys, NoOtherKeyIsTheTerminalsOwn) {
  const auto listed = [](keys::Key key, keys::Modifiers held) {
    for (const manual::OwnKey& own : manual::terminalKeys())
      for (const manual::OwnPress& press : own.presses)
        if (press.key == key && own.effect != manual::OwnEffect::StandIn)
          for (const keys::Modifiers h : alsoHeld(own.anyModifiers, press.held))
            if (h.shift == held.shift && h.ctrl == held.ctrl && h.alt == held.alt) return true;
    return false;
  };
  for (const keys::KeyRow& row : keys::catalogue())
    for (int bits = 0; bits < 8; ++bits) {
      const keys::Modifiers held{
          .shift = (bits & 1) != 0, .ctrl = (bits & 2) != 0, .alt = (bits & 4) != 0};
      const std::string bytes = xtermBytes(row, held);
      if (bytes.empty() || listed(row.key, held)) continue;
      for (const InputEvent& event : decode(bytes))
        EXPECT_EQ(event.kind, Kind::Keystroke) << row.name << " with modifiers " << bits;
    }
}

}  // namespace
}  // namespace frontend::terminal
