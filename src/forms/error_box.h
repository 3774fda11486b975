// The error box: the one way a command reports a failure. It shows the message in a red box at
// the top left of the screen and waits for Esc; every other key is ignored (the hotkeys still
// run).
#pragma once

void errorBox(const char* message);
