// A fresh virtual PC for each test of the form input, with the screen and form modules back in
// their start-up state, keys queued for the program's key reads, and helpers that read text memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "support/program_fixture.h"
#include "support/scripted_host.h"

class FormsTest : public FreshProgram {
 public:
  // Types the queued keystrokes whenever the program waits for a key, and ends the run (exit code
  // 3, as a used-up key script does) when none is left.
  testsupport::ScriptedHost feeder;

  void SetUp() override;
  void TearDown() override;

  // Queues key codes: a character code (1..255), minus a scan code for an extended key, or 0 for
  // the keystroke without character and scan code.
  void press(std::initializer_list<int> keys);
  // Queues the characters of a text as keys.
  void type(const std::string& text);
  // Drops the keys not yet read, queued or in the buffer.
  void discardKeys();
  // Keys not yet read by the program.
  int keysLeft() const;

  // Text memory of the displayed page, 1-based screen cells.
  static std::string text(int x, int y, int count);
  static int attr(int x, int y);
  // True when the count cells from (x, y) all have the attribute.
  static bool allAttr(int x, int y, int count, int attribute);
  static void putText(int x, int y, const std::string& text, int attribute);
  // Fills the 80 × 25 screen with a pattern that differs from cell to cell.
  static void fillPattern();
  static std::vector<std::uint8_t> snapshot();
  // The hardware cursor of page 0, 1-based screen (column, row).
  static std::pair<int, int> cursor();

  // Makes (left, top)-(right, bottom) the console's text window in the attribute, cursor at (x, y)
  // within it.
  static void setWindow(int left, int top, int right, int bottom, int attribute, int x = 1,
                        int y = 1);
};

// Converts a key code into the BIOS keystroke word that gives it.
std::uint16_t keystrokeOf(int key);
