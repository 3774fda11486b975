// Bounded formatting of the number fields' texts.
#include "forms/number_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Checks what snprintf produced: needed is the length the value's full text has.
NumberText settle(char* text, int width, int needed) {
  if (needed < 0 || needed > width) {
    std::memset(text, '*', static_cast<std::size_t>(width));
    text[width] = '\0';
    return NumberText::TooWide;
  }
  return NumberText::Fits;
}

bool widthFits(char* text, int limit, int width) {
  if (width >= 1 && width <= limit) return true;
  text[0] = '\0';
  return false;
}

}  // namespace

NumberText formatIntegerText(char* text, int limit, int width, long value) {
  if (!widthFits(text, limit, width)) return NumberText::Refused;
  const int needed = std::snprintf(text, static_cast<std::size_t>(limit) + 1, "%*ld", width, value);
  return settle(text, width, needed);
}

NumberText formatRealText(char* text, int limit, int width, double value) {
  if (!widthFits(text, limit, width)) return NumberText::Refused;
  const int needed =
      std::snprintf(text, static_cast<std::size_t>(limit) + 1, "%*.2f", width, value);
  return settle(text, width, needed);
}
