/*
 * Clears the hotkeys before graphics mode starts, and registers them again only once the saved
 * text mode and status screen are back.
 */
#include "shell/commands/graphics_screen.h"

#include "ega/ega_mode.h"
#include "ega/graphics_mode.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "shell/status_screen.h"

namespace {
constexpr int kHotkeyCount = 10;
}  // namespace

void enterGraphics() {
  for (int n = 1; n <= kHotkeyCount; ++n) kbdClearHotkey(n);
  egaOpen();
  graphicsUsed = 1;
}

void leaveGraphics() {
  conSetMode(savedTextMode);
  showStatus();
  registerHotkeys();
}
