// A virtual 9-pin dot-matrix printer: interprets an IBM Graphics printer stream (the printer
// file the program writes) and lays out every dot the head would strike, at its real place on
// sheets of paper.
//
// Understood: graphics lines ESC K (60 dots per inch across), ESC L and ESC Y (120), ESC Z (240),
// each column byte striking the top eight pins (bit 7 the top one) 1/72 inch apart; line spacing
// ESC A n (n/72 inch, taken into use by ESC 2), ESC 2, ESC 3 n (n/216 inch), ESC 0 (1/8), ESC 1
// (7/72), the immediate feed ESC J n (n/216 inch), ESC @ (initialise); CR, LF, FF; and text, the
// bytes 20h..7Eh and 80h..FFh, in a 10 characters-per-inch font of 8 × 8 dots (the glyphs of code
// page 865). Other controls are ignored; an unknown escape sequence gives a warning with its byte
// offset and printing goes on after it; a graphics line cut short by the end of the stream prints
// the columns there are and warns.
//
// A sheet is A4 or US letter. The head starts a quarter inch in from the left edge and below the
// top edge; a new sheet begins at FF, and when a line feed leaves no room for the eight pins above
// the bottom quarter inch. Dots beyond the right edge are dropped with a warning. Not emulated:
// paper slip, the ninth pin, bidirectional offsets, proportional or condensed text, tab stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// Positions on a sheet in 1/4320 inch: every pitch the printer knows is a whole number of them.
inline constexpr int kUnitsPerInch = 4320;

struct Paper {
  int width = 0;   // units
  int height = 0;  // units
};
Paper paperA4();      // 210 × 297 mm
Paper paperLetter();  // 8.5 × 11 inches

// The diameter of a printed dot: a little more than the pins' 1/72 inch pitch, so that the dots
// of neighbouring pins touch and overlap slightly.
inline constexpr int kDotDiameter = kUnitsPerInch / 60;

// A dot's centre, measured from the sheet's top left corner.
struct Dot {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Sheet {
  std::vector<Dot> dots;
};

struct Printout {
  std::vector<Sheet> sheets;  // at least one (an empty sheet when nothing was printed)
  std::vector<std::string> warnings;
};

// The 8 rows of a text glyph (bit 7 the leftmost dot), or nullptr when no font is at hand.
using GlyphSource = std::function<const std::uint8_t*(std::uint8_t character)>;

// Prints the stream on sheets of this paper.
Printout printStream(const std::uint8_t* data, std::size_t size, const Paper& paper,
                     const GlyphSource& glyphs);

}  // namespace tools
