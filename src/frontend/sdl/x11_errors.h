// On X11, an error that the X server reports for a request ends the process with exit code 1
// through Xlib's default handler. SDL sends itself wake-up events to the window on a second
// connection; when the window closes right after such a wake-up, the server may see the window
// gone first and report BadWindow for it, read only as SDL shuts down, after it has put back the
// handler it found. So the handler is installed before SDL starts: that one it puts back. It
// drops that harmless report and notes any other one on standard error, and the run goes on.
#pragma once

namespace frontend::sdl {

// Installs the tolerant handler when an X display is named; before SDL_Init of the video.
void tolerateX11Errors();

}  // namespace frontend::sdl
