// The machine-state dump of `{dump FILE}`: what the screen shows, as JSON.
//
//   mode, columns, rows      the BIOS video mode and its text grid
//   cursor {x, y, visible}   the displayed page's cursor cell (1-based) and whether it shows
//   scrollLock               the BIOS Scroll Lock flag
//   palette                  the 16 palette registers
//   text, attributes         text modes: each row's characters (UTF-8, as the screen shows them)
//                            and attributes (two lower-case hex digits a cell)
//   pixels                   mode 10h: 350 rows of 640 hex digits, the colour number of each
//                            pixel of the displayed page
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace frontend {

// The dump of the current machine, its members in the order above.
nlohmann::ordered_json machineDump();

// Writes machineDump() to `path` (relative to the host folder of the machine's drive, or absolute),
// created or replaced whole or not at all. On failure returns false with a one-line message naming
// the file.
bool writeDump(const std::string& path, std::string& error);

}  // namespace frontend
