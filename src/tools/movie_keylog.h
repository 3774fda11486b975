// The program's own zooms as a movie's path: the key log of a session, replayed headless on a
// machine of its own, gives the windows (and limits) of the pictures the session computed.
//
// A key log is what a session writes on standard error: "trolldyp: [keys] keystroke 1C0Dh …
// stored" lines with TROLLDYP_LOG=keys (or TROLLDYP_KEYLOG=1, its older name): every key that
// entered the keyboard buffer, the key script's too. The "trolldyp: key 1c0d" lines that older
// sessions wrote with TROLLDYP_KEYLOG=1 (the keys the window or the terminal typed) are read too,
// when a log holds no others. Other lines are ignored.
//
// The replay types the keys as a key script does: each when the program waits for a key. Its
// files are held in memory, starting with copies of the picture files (*.TDP) of the current
// directory, so that loads find what the session found; nothing it saves or prints reaches the
// disk. The pictures are those of the rendering passes: each pass that computed rows contributes
// its window and limit, unless they are those of the picture before (a pass that went on with a
// picture stopped by Esc adds nothing new).
//
// What the log does not hold cannot be replayed: the moment a key came (an Esc that stopped a
// pass in the session reaches the zoom window in the replay) and Scroll Lock, which the window and
// the terminal switch without a keystroke.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/movie_plan.h"

namespace tools {

// The keystrokes of a key log (BIOS keystroke words), in order. Throws ToolFailure (exit code 1)
// when the file cannot be read or holds none.
std::vector<std::uint16_t> readKeyLog(const std::string& path);

// The same from the log's text.
std::vector<std::uint16_t> keyLogKeys(std::string_view text);

// Replays the keys on a machine booted for them (rows computed on `threads` threads) and gives the
// windows of the pictures its rendering passes computed, in order. Ctrl-C (InterruptRequest)
// ends the replay early; the windows so far are given.
std::vector<PathWindow> replayKeyLog(const std::vector<std::uint16_t>& keys, unsigned threads);

}  // namespace tools
