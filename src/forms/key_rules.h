// Key rules shared by the editor, the choice fields and the questions.
#pragma once

#include "screen/keyboard.h"

// The highest function key that may end an input: F1 to F10.
inline constexpr int kMaxExitKeyCount = 10;

// True when key is one of the function keys F1 to Fn that end an input, n = exitKeyCount (taken
// as 0 to 10).
constexpr bool isExitFunctionKey(int key, int exitKeyCount) {
  const int n =
      exitKeyCount < 0 ? 0 : (exitKeyCount > kMaxExitKeyCount ? kMaxExitKeyCount : exitKeyCount);
  return key <= kKeyF1 && key >= kKeyF1 - (n - 1);
}

// A character key turned to upper case as the C library's toupper does in the "C" locale: only
// the letters a to z change; every other code, extended keys included, stays.
constexpr int upperCaseKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }
