/*
 * Holds the two graphics screen globals and resets them to unused and text mode 3, or compares
 * them.
 */
#include "ega/graphics_mode.h"

namespace {
constexpr std::int16_t kStartupSavedTextMode = 3;
}  // namespace

std::int16_t graphicsUsed = 0;
std::int16_t savedTextMode = kStartupSavedTextMode;

void graphicsModeReset() {
  graphicsUsed = 0;
  savedTextMode = kStartupSavedTextMode;
}
bool graphicsModeAtStart() { return graphicsUsed == 0 && savedTextMode == kStartupSavedTextMode; }
