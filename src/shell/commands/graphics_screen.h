// The switch between the text screen and the graphics screen.
#pragma once

// Hotkeys off, video mode 10h, graphicsUsed set.
void enterGraphics();
// The 25-row text mode, the status screen, the hotkeys again.
void leaveGraphics();
