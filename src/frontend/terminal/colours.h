// Colours of the terminal: how many it has, and the SGR sequences that select the nearest one to
// an RGB colour of the monitor (render/colour.h).
//
// 24-bit colour when COLORTERM says "truecolor" or "24bit"; else the 256 colours of xterm's table
// (its 6 × 6 × 6 cube and grey ramp, which every such terminal shares) when terminfo gives the
// terminal 256 colours or TERM names them; else the 16 ANSI colours, taken as the PC's colours:
// ANSI numbers them black, red, green, yellow, blue, magenta, cyan, white, where the EGA's order
// is black, blue, green, cyan, red, magenta, brown, light grey.
#pragma once

#include <string>

#include "frontend/render/colour.h"

namespace frontend::terminal {

enum class ColourDepth { Ansi16, Xterm256, TrueColour };

// From the environment (COLORTERM, TERM) and the terminal's terminfo entry.
ColourDepth detectColourDepth();

// The index 0..15 of the ANSI colour nearest to `colour` (0..7 normal, 8..15 bright).
int nearestAnsi(render::Rgb colour);
// The index 16..255 of xterm's colour table nearest to `colour`.
int nearestXterm256(render::Rgb colour);

// Appends the parameters (without CSI and the final m) that select `colour` as the foreground
// or background, e.g. "38;2;170;0;0", "48;5;19", "94".
void appendColour(std::string& out, ColourDepth depth, render::Rgb colour, bool background);

}  // namespace frontend::terminal
