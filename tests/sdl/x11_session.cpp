/*
 * Runs a private Xvfb server for the tests and acts on it as an ordinary X client. start() forks
 * the server, learns its display number through a pipe and hands over to connect(), which loads
 * libX11 and opens the connection that the other calls share. windows() asks the server afresh
 * each time, and window(), waitForWindow() and capture() all build on its list. Input goes through
 * the xdotool program, while close requests are sent directly. start() has to succeed before a
 * close is requested.
 */
#include "sdl/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/child_process.h"

namespace sdltest {

// The few libX11 functions the tests use, looked up at run time.
struct XServer::Client {
  void* library = nullptr;
  Display* display = nullptr;
  // decltype only reads the header's declaration, so calls are type-checked while nothing refers
  // to the library at link time.
  decltype(&::XOpenDisplay) openDisplay = nullptr;
  decltype(&::XCloseDisplay) closeDisplay = nullptr;
  decltype(&::XDefaultRootWindow) defaultRoot = nullptr;
  decltype(&::XQueryTree) queryTree = nullptr;
  decltype(&::XFree) free = nullptr;
  decltype(&::XGetWindowAttributes) getAttributes = nullptr;
  decltype(&::XGetImage) getImage = nullptr;
  decltype(&::XInternAtom) internAtom = nullptr;
  decltype(&::XGetWindowProperty) getProperty = nullptr;
  decltype(&::XSendEvent) sendEvent = nullptr;
  decltype(&::XSync) sync = nullptr;
  decltype(&::XSetErrorHandler) setErrorHandler = nullptr;

  // Returns false for a missing symbol, so a chain of loads joined by && stops at the first one.
  template <typename F>
  bool load(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
  }

  // The display closes first because closeDisplay points into the library that dlclose may unmap.
  // Both checks matter after a connect() that stopped halfway.
  ~Client() {
    if (display) closeDisplay(display);
    if (library) dlclose(library);
  }
};

namespace {

// A window that vanishes between listing and asking is no failure of the tests.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The client goes before the server: Xlib ends the whole process when it finds its connection
// broken.
XServer::~XServer() {
  delete client_;
  // A failed fork leaves -1 here, and kill(-1) would signal every process the user may signal.
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie until the test program ends.
    waitpid(server_, &status, 0);
  }
}

bool XServer::start(std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe";
    return false;
  }
  server_ = fork();
  if (server_ < 0) {
    why = "cannot fork";
    return false;
  }
  if (server_ == 0) {
    ::close(fds[0]);
    // Xvfb reports every display number it finds taken on its way to a free one.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    // The pipe's write end has no close-on-exec flag, so it stays open under the same number in
    // Xvfb.
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execlp failed. _exit skips the exit handlers and stream buffers copied from
    // the parent, and closes the pipe, so the parent reads end of file.
    _exit(127);
  }
  ::close(fds[1]);
  // Xvfb writes the display number it took, then a line break, once it accepts clients.
  std::string number;
  // The parent has closed its own write end by now; otherwise a server that died early would leave
  // this read waiting forever.
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (is the Debian package xvfb installed?)";
    return false;
  }
  display_ = ":" + number;
  return connect(why);
}

bool XServer::connect(std::string& why) {
  // Stored before anything can fail, so the destructor frees it on every path.
  client_ = new Client;
  client_->library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!client_->library) {
    why = "libX11.so.6 cannot be loaded";
    return false;
  }
  Client& x = *client_;
  const bool loaded =
      x.load(x.openDisplay, "XOpenDisplay") && x.load(x.closeDisplay, "XCloseDisplay") &&
      x.load(x.defaultRoot, "XDefaultRootWindow") && x.load(x.queryTree, "XQueryTree") &&
      x.load(x.free, "XFree") && x.load(x.getAttributes, "XGetWindowAttributes") &&
      x.load(x.getImage, "XGetImage") && x.load(x.internAtom, "XInternAtom") &&
      x.load(x.getProperty, "XGetWindowProperty") && x.load(x.sendEvent, "XSendEvent") &&
      x.load(x.sync, "XSync") && x.load(x.setErrorHandler, "XSetErrorHandler");
  if (!loaded) {
    why = "libX11 lacks a function the tests use";
    return false;
  }
  // Xlib's default handler would end the test program on an error such as a bad window id. With
  // this one the failing call just reports failure to its caller.
  x.setErrorHandler(ignoreXErrors);
  x.display = x.openDisplay(display_.c_str());
  if (!x.display) {
    why = "cannot connect to " + display_;
    return false;
  }
  return true;
}

std::vector<WindowInfo> XServer::windows() {
  std::vector<WindowInfo> found;
  if (!client_ || !client_->display) return found;
  Client& x = *client_;
  x.sync(x.display, False);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Lists the root's direct children only, so a window placed inside another one is not found.
  if (!x.queryTree(x.display, x.defaultRoot(x.display), &root, &parent, &children, &count))
    return found;
  const Atom netName = x.internAtom(x.display, "_NET_WM_NAME", False);
  const Atom utf8 = x.internAtom(x.display, "UTF8_STRING", False);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // Skips windows that are gone by now, as well as those not mapped.
    if (!x.getAttributes(x.display, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    WindowInfo info{children[i],      "", attributes.x, attributes.y, attributes.width,
                    attributes.height};
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The UTF-8 title comes first, as titles hold characters such as "å"; the older property
    // serves when that one is absent or empty. The length 1024 counts 32-bit units, so up to 4096
    // bytes are read.
    for (const Atom property : {netName, Atom(XA_WM_NAME)}) {
      if (x.getProperty(x.display, children[i], property, 0, 1024, False,
                        property == netName ? utf8 : Atom(AnyPropertyType), &type, &format, &items,
                        &after, &data) == Success &&
          data) {
        info.title.assign(reinterpret_cast<const char*>(data), items);
        x.free(data);
        // Cleared so that the next round can't take the freed buffer for a new answer.
        data = nullptr;
        if (!info.title.empty()) break;
      }
    }
    found.push_back(info);
  }
  if (children) x.free(children);
  return found;
}

std::optional<WindowInfo> XServer::waitForWindow(const std::string& prefix,
                                                 std::chrono::milliseconds timeout,
                                                 XWindow except) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Looks at least once, even with a timeout of zero. An empty prefix matches any title.
  do {
    for (const WindowInfo& w : windows())
      if (w.id != except && w.title.rfind(prefix, 0) == 0) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

std::optional<WindowInfo> XServer::window(XWindow id) {
  for (const WindowInfo& w : windows())
    if (w.id == id) return w;
  return std::nullopt;
}

std::optional<Image> XServer::capture(XWindow id) {
  const auto info = window(id);
  // A result here also proves that the client is connected, so client_ can be used below.
  if (!info) return std::nullopt;
  Client& x = *client_;
  // The server refuses an area that reaches beyond the screen, which gives null here.
  XImage* image = x.getImage(x.display, id, 0, 0, static_cast<unsigned>(info->width),
                             static_cast<unsigned>(info->height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Image out{info->width, info->height, {}};
  out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
  // A 24-bit screen keeps a pixel in 32 bits, red in bits 16..23, green 8..15, blue 0..7.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      std::uint32_t value = 0;
      // Rows are bytes_per_line apart, which may exceed width × 4.
      std::memcpy(
          &value,
          image->data + std::size_t(y) * std::size_t(image->bytes_per_line) + std::size_t(x) * 4,
          4);
      // Output rows are packed without padding: at width 640, pixel (2, 1) starts at (640 + 2) × 3
      // = 1926.
      const std::size_t i = (std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 3;
      out.rgb[i] = static_cast<std::uint8_t>((value & image->red_mask) >> 16);
      out.rgb[i + 1] = static_cast<std::uint8_t>((value & image->green_mask) >> 8);
      out.rgb[i + 2] = static_cast<std::uint8_t>(value & image->blue_mask);
    }
  // XDestroyImage is a macro around this pointer, so it needs no lookup in the library.
  image->f.destroy_image(image);
  return out;
}

// Sends the message a window manager sends for its close button, so the program can still ask or
// tidy up, unlike with a kill.
void XServer::requestClose(XWindow id) {
  Client& x = *client_;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = x.internAtom(x.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x.internAtom(x.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  x.sendEvent(x.display, id, False, NoEventMask, &event);
  // Pushes the event out of Xlib's buffer, where it could otherwise sit until the next request.
  x.sync(x.display, False);
}

bool XServer::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // DISPLAY points xdotool at the private server, so its keys don't land on the desktop of whoever
  // runs the tests.
  return testsupport::runToEnd({.argv = argv, .environment = {{"DISPLAY", display_}}},
                               std::chrono::seconds(10)) == 0;
}

}  // namespace sdltest
