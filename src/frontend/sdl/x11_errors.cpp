#include "frontend/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace frontend::sdl {
namespace {

int noteAndGoOn(Display*, XErrorEvent* error) {
  // A wake-up sent to the window just as it closed.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  std::fprintf(stderr,
               "trolldyp: the X server refused a request (error %d, request %d); going on\n",
               error->error_code, error->request_code);
  return 0;
}

}  // namespace

void tolerateX11Errors() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  // The library that SDL loads for X11, looked up rather than linked: the program needs no X
  // library of its own. It stays loaded for SDL.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!x11) return;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) set(noteAndGoOn);
}

}  // namespace frontend::sdl
