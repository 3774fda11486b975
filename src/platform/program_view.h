// The one read-only view a frontend has of the program: whether its picture holds unsaved rows,
// the zoom window while it waits for a key, a list of choices (the main menu, the load command's
// file list) while it waits for one, and the rules a pointer needs to type the program's own keys
// for a gesture (the picture's size, the zoom window's steps and limits, the keys).
//
// The program registers one ProgramView for as long as it runs (ProgramViewScope); the machine
// holds it, so a boot starts without one. The program fills the rules from its own constants, so
// that no frontend restates them. A frontend asks whenever it needs to and changes nothing
// through the view; the program behaves the same whether or not anybody asks. It stands for no
// service of the PC: a real PC had no such window into a program, and closing it meant switching
// the machine off.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

// The zoom window's keys, as key codes of the program's key read (the character, or minus the
// scan code of a key without one).
struct ZoomKeys {
  int left = 0, right = 0, up = 0, down = 0;  // one pixel step
  int home = 0, end = 0, pgUp = 0, pgDn = 0;  // the centre onto the left, right, top, bottom edge
  int largeUp = 0, largeLeft = 0, largeRight = 0, largeDown = 0;  // `largeSteps` pixel steps
  int larger = 0, smaller = 0;  // the half-width one pixel step up or down
  int commit = 0, leave = 0;    // the rectangle becomes the window; the picture stays
};

// The rules the zoom window's keys follow.
struct ZoomRules {
  int columns = 0, rows = 0;  // the picture's pixel grid
  int largeSteps = 0;         // pixel steps of one large move
  // The half-width's limits under larger and smaller, in pixel steps.
  int leastHalfWidth = 0, mostHalfWidth = 0;
  ZoomKeys keys;
};

// The keys of a list of choices, as key codes.
struct ChoiceKeys {
  int left = 0, right = 0, up = 0, down = 0;  // the highlight to a neighbouring item
  int choose = 0;                             // the highlighted item is chosen
};

// The zoom rectangle and the grid it moves on, as the zoom window holds them between two keys.
struct ZoomView {
  double centreX = 0;    // real part of the rectangle's centre
  double centreY = 0;    // imaginary part of the rectangle's centre
  double halfWidth = 0;  // half the rectangle's width, in plane units
  double dx = 0;         // plane units from one column to the next
  double dy = 0;         // plane units from one row to the next (up the screen)
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // the picture's coordinate window
  // The corner marks as the zoom window has drawn them into the picture while it waits: the
  // rectangle's edges in screen pixels (16-bit, as the program computes them, so that a mark
  // beyond the screen is one the adapter never drew), and whether they show ('H' hides them).
  int markLeft = 0, markRight = 0, markTop = 0, markBottom = 0;
  bool marksShown = false;
  ZoomRules rules;  // filled from the registered view
};

// Where a list's items stand on the text screen and which one is highlighted. Item `first` fills
// the top-left cell; the cells run across `columns`, then down `rows`, each `cellWidth` columns
// wide and one row high.
struct ChoiceView {
  int left = 1, top = 1;  // screen column and row (1-based) of the top-left cell
  int cellWidth = 1;
  int columns = 1, rows = 1;
  int first = 0;           // index of the item in the top-left cell
  int count = 0;           // the items
  int selected = 0;        // the highlighted item
  bool acrossKeys = true;  // Left and Right move the highlight (the menu has only Up and Down)
  // Lists whose items are chosen by a letter (the menu): item i's letter, a code page 865
  // character; 0 where the list moves a highlight instead (the file list: arrows, Enter).
  std::array<std::uint8_t, 16> letters{};
  ChoiceKeys keys;  // filled from the registered view
};

// What the program registers. Each question may be left out (nullptr: never so).
struct ProgramView {
  // True while the picture holds rows that would be lost if the run ended now.
  bool (*pictureUnsaved)() = nullptr;
  // Fills the view and returns true while the zoom window waits for a key of its own.
  bool (*zoom)(ZoomView& view) = nullptr;
  // Fills the view and returns true while a list waits for a key of its own (not while a help
  // box opened from it waits).
  bool (*choice)(ChoiceView& view) = nullptr;
  ZoomRules zoomRules;
  ChoiceKeys choiceKeys;
};

// Registers a view in the current machine for the scope's lifetime (the view must outlive it),
// also when the run ends inside it.
class ProgramViewScope {
 public:
  explicit ProgramViewScope(const ProgramView& view);
  ~ProgramViewScope();
  ProgramViewScope(const ProgramViewScope&) = delete;
  ProgramViewScope& operator=(const ProgramViewScope&) = delete;

 private:
  const ProgramView* view_;
};

// The answers of the registered view; without a machine or a view: false, nothing.
bool pictureUnsaved();
std::optional<ZoomView> zoomView();
std::optional<ChoiceView> choiceView();

}  // namespace pc
