// The window's own keys as the manual lists them (src/manual/keys.cpp), against the window's
// keyboard map: each press the rows name does what they say, and no other key of the catalogue,
// with any modifiers, does anything but type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/common/key_catalogue.h"
#include "frontend/sdl/keyboard_map.h"
#include "manual/manual.h"

namespace frontend::sdl {
namespace {

using Kind = KeyAction::Kind;

// Plays one key press through a map of its own, so nothing an earlier press left behind can affect
// the result. The cast needs the values of keys::Key to equal SDL's scancodes. Modifiers are set
// as the left-hand keys only.
std::vector<KeyAction> press(keys::Key key, keys::Modifiers held) {
  SDL_Keysym sym{};
  sym.scancode = static_cast<SDL_Scancode>(key);
  sym.sym = SDL_GetKeyFromScancode(sym.scancode);
  sym.mod = static_cast<Uint16>((held.shift ? KMOD_LSHIFT : 0) | (held.ctrl ? KMOD_LCTRL : 0) |
                                (held.alt ? KMOD_LALT : 0));
  KeyboardMap map;
  std::vector<KeyAction> out;
  map.keyDown(sym, false, out);
  return out;
}

// The combinations a row covers: just `held`, or with anyModifiers all eight bit patterns added on
// top of it. Bits only add, so with ctrl held the eight entries hold four distinct combinations,
// each twice, and none without ctrl.
std::vector<keys::Modifiers> alsoHeld(bool anyModifiers, keys::Modifiers held) {
  if (!anyModifiers) return {held};
  std::vector<keys::Modifiers> all;
  for (int bits = 0; bits < 8; ++bits)
    all.push_back({.shift = held.shift || (bits & 1) != 0,
                   .ctrl = held.ctrl || (bits & 2) != 0,
                   .alt = held.alt || (bits & 4) != 0});
  return all;
}

Kind kindOf(manual::OwnEffect effect) {
  switch (effect) {
    case manual::OwnEffect::ScrollLock: return Kind::ToggleScrollLock;
    case manual::OwnEffect::Screenshot: return Kind::Screenshot;
    case manual::OwnEffect::FullScreen: return Kind::ToggleFullScreen;
    // An effect outside the three fails the test here; the returned kind only completes the
    // function.
    default: ADD_FAILURE() << "the window has no such key"; return Kind::Keystroke;
  }
}

TEST(WindowOwnKeys, EachKeyTheManualNamesDoesWhatItSays) {
  for (const manual::OwnKey& own : manual::windowKeys())
    for (const manual::OwnPress& p : own.presses) {
      // The first None ends the row's presses, and the next row follows.
      if (p.key == keys::Key::None) break;
      for (const keys::Modifiers held : alsoHeld(own.anyModifiers, p.held)) {
        const std::vector<KeyAction> actions = press(p.key, held);
        // Must stop the test, as actions[0] is read next.
        ASSERT_EQ(actions.size(), 1u) << own.keys;
        EXPECT_EQ(actions[0].kind, kindOf(own.effect)) << own.keys;
      }
    }
}

TEST(WindowOwnKeys, NoOtherKeyIsTheWindowsOwn) {
  // Modifiers must match exactly once widened by alsoHeld.
  const auto listed = [](keys::Key key, keys::Modifiers held) {
    for (const manual::OwnKey& own : manual::windowKeys())
      for (const manual::OwnPress& p : own.presses)
        if (p.key == key)
          for (const keys::Modifiers h : alsoHeld(own.anyModifiers, p.held))
            if (h.shift == held.shift && h.ctrl == held.ctrl && h.alt == held.alt) return true;
    return false;
  };
  std::vector<keys::Key> every;
  for (const keys::KeyRow& row : keys::catalogue()) every.push_back(row.key);
  // Tried whatever the catalogue holds; a duplicate would only repeat the checks.
  every.push_back(keys::Key::ScrollLock);
  for (const keys::Key key : every)
    for (int bits = 0; bits < 8; ++bits) {
      const keys::Modifiers held{
          .shift = (bits & 1) != 0, .ctrl = (bits & 2) != 0, .alt = (bits & 4) != 0};
      if (listed(key, held)) continue;
      // A press that yields no action passes too. In the message, modifiers 5 means shift and alt
      // (1 + 4).
      for (const KeyAction& action : press(key, held))
        EXPECT_EQ(action.kind, Kind::Keystroke) << int(key) << " with modifiers " << bits;
    }
}

}  // namespace
}  // namespace frontend::sdl
