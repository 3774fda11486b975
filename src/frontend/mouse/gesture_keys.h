// The keystrokes that carry a pointer gesture out with the program's own keys: pure functions of
// what the program shows (the zoom window's rectangle, a list's highlight) and where the gesture
// points, with no window system behind them, so every frontend that has a pointer can use them.
//
// Zoom window: the rectangle's centre is moved to a pixel by the edge keys (Home, End, PgUp, PgDn)
// where they shorten the way, then large moves (Ctrl+Up, Ctrl+keypad minus, Ctrl+keypad 5,
// Ctrl+keypad plus: 15 pixel steps each), then single steps (the arrows); its half-width is set
// by + and −; Return commits the zoom, Esc leaves. The large moves are planned so that each one
// ends strictly inside the picture, as the zoom window demands; with Scroll Lock on the arrows
// are large moves too, so the centre then goes to the nearest place that large moves reach.
//
// Lists: a menu item is chosen by its letter; in the file list the highlight is moved with the
// arrows (across the row first when going down, up first when going up, so that every step lands
// on an item) and Enter chooses.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/choice_query.h"
#include "platform/zoom_query.h"

namespace mouse {

// Keystroke words (scan code high byte, character low byte) of a standard US keyboard.
inline constexpr std::uint16_t kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyUp = 0x4800,
                               kKeyDown = 0x5000, kKeyHome = 0x4700, kKeyEnd = 0x4F00,
                               kKeyPgUp = 0x4900, kKeyPgDn = 0x5100;
inline constexpr std::uint16_t kKeyLargeUp = 0x8D00, kKeyLargeLeft = 0x8E00,
                               kKeyLargeRight = 0x8F00, kKeyLargeDown = 0x9000;
inline constexpr std::uint16_t kKeyPlus = 0x0D2B, kKeyMinus = 0x0C2D, kKeyEnter = 0x1C0D,
                               kKeyEsc = 0x011B;

// The picture's pixel grid: 640 columns, 350 rows.
inline constexpr int kPictureColumns = 640;
inline constexpr int kPictureRows = 350;
// Pixel steps of a large move, and the half-width's limits in pixel steps under + and −.
inline constexpr int kLargeSteps = 15;
inline constexpr int kLeastHalfWidth = 1;
inline constexpr int kMostHalfWidth = 320;

struct Pixel {
  int x = 0;  // column, 0 at the left
  int y = 0;  // row, 0 at the top
};

// A pixel of the picture, with points beyond its edges moved onto them.
Pixel clampToPicture(Pixel p);

// The rectangle's centre as a pixel (column, row), rounded to the nearest; nothing when the view
// has no usable steps (a window without width or height) or the centre lies far off the screen.
std::optional<Pixel> centrePixel(const pc::ZoomView& view);
// The half-width in pixel steps, rounded; nothing without usable steps.
std::optional<int> halfWidthSteps(const pc::ZoomView& view);

// The plane point of a pixel: column·dx + xMin, and (349 − row)·dy + yMin, as the renderer
// computes them.
double pixelReal(const pc::ZoomView& view, int x);
double pixelImaginary(const pc::ZoomView& view, int y);

// What a zoom gesture wants: the centre on a pixel, a half-width, then Return (commit) or, in
// place of all of it, Esc (leave).
struct ZoomTarget {
  std::optional<Pixel> centre;
  std::optional<int> halfWidthSteps;
  bool commit = false;
  bool leave = false;
};

std::vector<std::uint16_t> zoomKeys(const pc::ZoomView& view, const ZoomTarget& target,
                                    bool scrollLock);

// What a list gesture wants: an item (its index) chosen by its letter where the list has letters;
// otherwise, or with `moveOnly`, highlighted with the arrows, then Enter with `commit`.
struct ChoiceTarget {
  std::optional<int> index;
  bool commit = false;
  bool moveOnly = false;
};

std::vector<std::uint16_t> choiceKeys(const pc::ChoiceView& view, const ChoiceTarget& target);

// The item in the text cell (1-based column and row), or nothing: outside every cell, or on a
// cell without an item.
std::optional<int> itemAt(const pc::ChoiceView& view, int column, int row);

}  // namespace mouse
