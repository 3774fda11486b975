// A fresh virtual PC for each test of the text screen and keyboard, with the screen modules put
// back into their start-up state, and helpers that read text memory and the cursor.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/program_fixture.h"
#include "support/scripted_host.h"

// A scripted host that records what the machine tells it (the pauses, the rounds of a key wait)
// and types `keystroke` at the program's `wait`-th wait (1-based), never ending the run itself.
inline void typeAtWait(testsupport::ScriptedHost& host, int wait, std::uint16_t keystroke) {
  host.endWhenDone = false;
  host.atWait = [wait, keystroke](int now) {
    if (now == wait) bios::storeKeystroke(keystroke);
  };
}

// The cell of the displayed page 0 at a 1-based screen position.
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool operator==(const Cell&) const = default;
};

class ScreenTest : public FreshProgram {
 public:
  void SetUp() override { bootMachine({}); }
  void TearDown() override;

  // Boots a fresh machine and resets the console, screen, window and hotkey state.
  static void bootMachine(const pc::MachineConfig& config);

  static std::uint16_t textSegment();
  static pc::FarPtr cellAddress(int x, int y, std::uint16_t pageStart = 0);
  static Cell cell(int x, int y);
  static void putCell(int x, int y, std::uint8_t character, std::uint8_t attribute);
  // Fills the 80 × 25 screen with a pattern that differs from cell to cell.
  static void fillPattern();
  // The text and attributes of every cell of the first 8 KiB of the text segment.
  static std::vector<std::uint8_t> snapshot();
  // The cell at (x, y) of a snapshot.
  static Cell cellOf(const std::vector<std::uint8_t>& bytes, int x, int y);
  // The hardware cursor of page 0, 1-based screen (column, row), from 40:50h.
  static std::pair<int, int> biosCursor();
  // The CRTC cursor location as a 1-based screen (column, row).
  static std::pair<int, int> crtcCursor();
  static std::uint64_t videoCalls(int function) { return pc::machine().counters.video[function]; }
};
