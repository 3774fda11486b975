// A private X server (Xvfb) for the window tests, and a small X client that finds the windows on
// it, reads their titles and pixels, and asks a window to close as a window manager would.
//
// libX11 is loaded at run time, so the tests need no X library at link time; the server and the
// key presses come from the Debian packages xvfb and xdotool.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdltest {

using XWindow = unsigned long;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row after row

  std::uint32_t pixel(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

struct WindowInfo {
  XWindow id = 0;
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  // Starts Xvfb on a free display with a 1024 × 768 screen. On failure returns false and why.
  bool start(std::string& why);
  const std::string& display() const { return display_; }

  // The viewable top-level windows, in stacking order.
  std::vector<WindowInfo> windows();
  // Waits until a viewable window whose title starts with `prefix` and that is not `except`
  // exists.
  std::optional<WindowInfo> waitForWindow(const std::string& prefix,
                                          std::chrono::milliseconds timeout, XWindow except = 0);
  std::optional<WindowInfo> window(XWindow id);

  // The window's contents as the screen shows them.
  std::optional<Image> capture(XWindow id);

  // Sends WM_DELETE_WINDOW, the window manager's close request.
  void requestClose(XWindow id);

  // Runs xdotool with these arguments on this display; true when it succeeded.
  bool xdotool(const std::vector<std::string>& args);

 private:
  struct Client;
  bool connect(std::string& why);

  pid_t server_ = -1;
  std::string display_;
  Client* client_ = nullptr;
};

}  // namespace sdltest
