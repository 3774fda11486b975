// The keys that the window and the terminal keep for themselves, and the key script's tokens.
#include <cstring>

#include "manual/manual.h"

namespace manual {
namespace {

using keys::Key;

constexpr keys::Modifiers kAlone{};
// Modifiers that are not named keep their defaults, so this is Ctrl with nothing else set.
constexpr keys::Modifiers kCtrl{.ctrl = true};
constexpr keys::Modifiers kAlt{.alt = true};

// The text names the keys for the reader, while the bindings list the actual keys, so the two must
// be changed together. One text may cover more bindings than it names: Alt+Enter stands for both
// the main Enter and the keypad's.
constexpr OwnKey kWindowKeys[] = {
    {"`Scroll Lock`",
     "toggles the BIOS's Scroll Lock flag, shown in the title; the zoom window's arrows then make "
     "large moves",
     OwnEffect::ScrollLock,
     {{Key::ScrollLock, kAlone}},
     true},
    {"`F12`",
     "writes a screenshot `TROLLDYP-NNN.PNG` (the first free number) into the current directory: "
     "what the window shows, at 4:3 with sharp pixels (640 × 350 becomes 640 × 480), or the raw "
     "frame with `--aspect square`",
     OwnEffect::Screenshot,
     {{Key::F12, kAlone}},
     true},
    {"`F11`, `Alt+Enter`",
     "toggle full screen",
     OwnEffect::FullScreen,
     {{Key::F11, kAlone}, {Key::Enter, kAlt}, {Key::KpEnter, kAlt}},
     true},
};

// F12 toggles Scroll Lock here but takes a screenshot in the window, so the tables cannot be
// merged. In the StandIn row, the third field of a binding is the key it stands for: Ctrl+Left
// becomes keypad minus. The order of the bindings follows that of the names in the text.
constexpr OwnKey kTerminalKeys[] = {
    {"`F12`",
     "toggles Scroll Lock, which terminals do not send (the title shows \"TROLLDYP [Scroll "
     "Lock]\")",
     OwnEffect::ScrollLock,
     {{Key::F12, kAlone}},
     false},
    {"`Ctrl+Left`, `Ctrl+Right`, `Ctrl+Down`",
     "the zoom window's large moves left, right and down: the PC's Ctrl with keypad −, 5 and +, "
     "which terminals mostly do not send; `Ctrl+Up` is the large move up, as on the PC",
     OwnEffect::StandIn,
     {{Key::Left, kCtrl, Key::KpMinus},
      {Key::Right, kCtrl, Key::Kp5},
      {Key::Down, kCtrl, Key::KpPlus}},
     true},
    {"`Ctrl-L`", "draws the whole terminal again", OwnEffect::Redraw, {{Key::L, kCtrl}}, true},
};

// The fields are the token's form, an example of it and its meaning. The help page uses the first
// and the last.
constexpr ScriptToken kScriptTokens[] = {
    {"{c}", "{{}", "types the single character c, so `{{}` types `{` and `{ }` a blank"},
    {"{key HHHH}", "{key 1c0d}",
     "types the BIOS keystroke word HHHH, in hexadecimal: the scan code in the high byte, the "
     "character in the low byte"},
    {"{ScrollLock}", "{ScrollLock}", "toggles Scroll Lock (the BIOS flag); no keystroke"},
    {"{poll N}", "{poll 3}x",
     "the next keystroke arrives while the program runs: at the N-th check for a waiting key, or "
     "as soon as the program waits for a key"},
    {"{snap FILE}", "{snap s.png}",
     "writes a PNG of the screen's raw frame (640 × 350 in the program's modes, a pixel for each "
     "pixel of the adapter), for scripts and tests; F12 in the window writes the 4:3 view instead"},
    {"{dump FILE}", "{dump d.json}",
     "writes the machine state as JSON: video mode, text grid, cursor (a 1-based cell), Scroll "
     "Lock, palette, and the text and attributes of every row (a list counted from 0) or, in mode "
     "10h, the colour of every pixel"},
};

// Keys whose names run in a sequence that the manual writes as its first and last: the letters
// and the function keys.
bool inRun(const keys::KeyRow& row) {
  // A digit is one character long too, but falls outside A to Z and so counts as a single key.
  const bool letter = std::strlen(row.name) == 1 && row.name[0] >= 'A' && row.name[0] <= 'Z';
  return letter || row.group == keys::Group::Function;
}

// The named tokens of one form ("", "Shift-", ...), runs of three or more written first…last.
void addNames(const char* prefix, keys::Named form, std::vector<std::string>& out) {
  // Holds pointers to the catalogue's rows, which must outlive the loop below, since the last run
  // is written after it.
  std::vector<const keys::KeyRow*> run;
  // Single tokens gather here, parted by blanks, and go out together as one entry.
  std::string singles;
  const auto token = [&](const keys::KeyRow& row) {
    return "{" + (prefix + std::string(row.name)) + "}";
  };
  // The test keeps empty entries out when two runs follow each other or the form has no single
  // keys.
  const auto flushSingles = [&] {
    if (!singles.empty()) out.push_back(singles);
    singles.clear();
  };
  const auto addSingle = [&](const keys::KeyRow& row) {
    singles += (singles.empty() ? "" : " ") + token(row);
  };
  const auto flushRun = [&] {
    // The singles gathered so far go out first, which keeps the catalogue's order. F1, F2 and F3
    // would give {F1}…{F3}, while F1 and F2 alone join the singles as {F1} {F2}.
    if (run.size() >= 3) {
      flushSingles();
      out.push_back(token(*run.front()) + "…" + token(*run.back()));
    } else {
      for (const keys::KeyRow* row : run) addSingle(*row);
    }
    run.clear();
  };
  for (const keys::KeyRow& row : keys::catalogue()) {
    // A row without this form is passed over and does not end the run, so first…last does not show
    // a gap inside it.
    if ((row.named & form) == 0) continue;
    if (inRun(row)) {
      // Letters directly followed by function keys are two runs, told apart by their group.
      if (!run.empty() && run.front()->group != row.group) flushRun();
      run.push_back(&row);
      continue;
    }
    // The run came earlier in the catalogue, so it is written before this key is added.
    flushRun();
    addSingle(row);
  }
  // In this order, because a run of one or two keys is moved into the singles, which must then
  // still be written.
  flushRun();
  flushSingles();
}

}  // namespace

std::span<const OwnKey> windowKeys() { return kWindowKeys; }
std::span<const OwnKey> terminalKeys() { return kTerminalKeys; }
std::span<const ScriptToken> scriptTokens() { return kScriptTokens; }

// The forms come out one after another, so an entry never mixes plain keys with Shift, Ctrl or Alt
// ones.
std::vector<std::string> scriptKeyNames() {
  std::vector<std::string> out;
  addNames("", keys::kNamedPlain, out);
  addNames("Shift-", keys::kNamedShift, out);
  addNames("Ctrl-", keys::kNamedCtrl, out);
  addNames("Alt-", keys::kNamedAlt, out);
  return out;
}

}  // namespace manual
