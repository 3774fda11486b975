// The keystrokes that carry a pointer gesture out with the program's own keys: pure functions of
// what the program shows (the zoom window's rectangle, a list's highlight) and where the gesture
// points, with no window system behind them, so every frontend that has a pointer can use them.
//
// Zoom window: the rectangle's centre is moved to a pixel by the edge keys (Home, End, PgUp, PgDn)
// where they shorten the way, then large moves (Ctrl+Up, Ctrl+keypad minus, Ctrl+keypad 5,
// Ctrl+keypad plus: the rules' largeSteps pixel steps each), then single steps (the arrows); its
// half-width is set by + and −; Return commits the zoom, Esc leaves. The picture's size, the steps,
// the half-width's limits and the keys are the program's own, from the zoom view's rules; the keys
// are typed as the key catalogue's keystrokes. The large moves are planned so that each one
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

#include "platform/program_view.h"

namespace mouse {

struct Pixel {
  int x = 0;  // column, 0 at the left
  int y = 0;  // row, 0 at the top
};

// A pixel of the picture, with points beyond its edges moved onto them.
Pixel clampToPicture(const pc::ZoomRules& rules, Pixel p);

// The rectangle's centre as a pixel (column, row), rounded to the nearest; nothing when the view
// has no usable steps (a window without width or height) or the centre lies far off the screen.
std::optional<Pixel> centrePixel(const pc::ZoomView& view);
// The half-width in pixel steps, rounded; nothing without usable steps.
std::optional<int> halfWidthSteps(const pc::ZoomView& view);

// The plane point of a pixel: column·dx + xMin, and (rows − 1 − row)·dy + yMin, as the renderer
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

// Nothing when the rules name a key that the key catalogue has no keystroke for.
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
