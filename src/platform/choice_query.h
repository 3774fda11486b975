// A read-only look at a list of choices while the program waits for a key in it (the main menu,
// the file list of the load command), for frontends that turn pointer clicks into the list's own
// keys.
//
// The list registers one query function while its key loop runs and withdraws it when the list
// closes; the query answers only while the list's window is the top one (not while a help box
// opened from it waits). A frontend changes nothing through it. It stands for no service of the
// PC, and the program behaves the same whether or not anybody asks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

// Where the items stand on the text screen and which one is highlighted. Item `first` fills the
// top-left cell; the cells run across `columns`, then down `rows`, each `cellWidth` columns wide
// and one row high.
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
};

// Fills `view` and returns true while the list waits for a key of its own.
using ChoiceQuery = bool (*)(ChoiceView& view);

// A list's key loop starts (`query`) or ends (nullptr).
void setChoiceQuery(ChoiceQuery query);

// The list as it stands, or nothing when no list waits.
std::optional<ChoiceView> choiceView();

}  // namespace pc
