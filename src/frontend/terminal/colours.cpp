/*
 * Picks how many colours the terminal can be given and turns RGB colours into SGR parameters for
 * that depth. detectColourDepth tries the environment first and terminfo last. Its result goes to
 * appendColour, which sends the RGB values as they are or searches a table for the nearest entry.
 * Nothing is kept between calls, so each indexed colour costs a full search.
 */
#include "frontend/terminal/colours.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace frontend::terminal {
namespace {

// The PC's 16 colours in ANSI's order, as most terminals show them by default.
constexpr render::Rgb kAnsi[16] = {
    {0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Squared distance: leaving out the root does not change which colour is nearest, and the largest
// value, 3 × 255², fits an int.
int distance(render::Rgb a, render::Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Takes 16..255 only. Index 19 is cube entry 3, digits 0, 0, 3 in base 6, so {00, 00, AF}; the
// greys run from 8 at 232 to 238 at 255.
render::Rgb xterm256(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

// The number of colours terminfo gives the terminal, or 0 when it has no entry.
int terminfoColours() {
  int failure = 0;
  // Given a place for the error code, setupterm returns on failure instead of printing a message
  // and ending the program.
  if (setupterm(nullptr, -1, &failure) != OK) return 0;
  const int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colours > 0 ? colours : 0;
}

}  // namespace

ColourDepth detectColourDepth() {
  if (const char* colorterm = std::getenv("COLORTERM")) {
    const std::string_view value(colorterm);
    if (value == "truecolor" || value == "24bit") return ColourDepth::TrueColour;
  }
  const char* term = std::getenv("TERM");
  if (term && std::strstr(term, "256color")) return ColourDepth::Xterm256;
  if (terminfoColours() >= 256) return ColourDepth::Xterm256;
  return ColourDepth::Ansi16;
}

int nearestAnsi(render::Rgb colour) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (distance(colour, kAnsi[i]) < distance(colour, kAnsi[best])) best = i;
  return best;
}

// Starts at 16 because users often redefine the first 16 colours. On a tie the lower index stays,
// so the cube wins over the grey ramp.
int nearestXterm256(render::Rgb colour) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance(colour, xterm256(i)) < distance(colour, xterm256(best))) best = i;
  return best;
}

void appendColour(std::string& out, ColourDepth depth, render::Rgb colour, bool background) {
  switch (depth) {
    case ColourDepth::TrueColour:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(colour.r) + ';' + std::to_string(colour.g) + ';' +
             std::to_string(colour.b);
      return;
    case ColourDepth::Xterm256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(nearestXterm256(colour));
      return;
    case ColourDepth::Ansi16: {
      const int index = nearestAnsi(colour);
      // Bright colours have their own range: index 9 gives 90 + 1 = 91 as foreground and 101 as
      // background.
      const int base = index < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      out += std::to_string(base + index % 8);
      return;
    }
  }
}

}  // namespace frontend::terminal
