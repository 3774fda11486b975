// The desktop window that shows the virtual PC's screen: an SDL window and renderer, one
// streaming texture holding the frame, drawn with the proportions of the monitor (640 × 350
// stretched to 4:3) or as raw square pixels, centred with black bars when the window's shape
// differs.
//
// Stretching to 4:3 is done in two steps, nearest neighbour up to a whole multiple of the frame
// and then smooth down to the window, so that text stays crisp and rows stay even.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace frontend::sdl {

// A point of the window in the frame's pixels: clamped into the frame, with `inside` telling
// whether it lay over the frame rather than over a black bar or beyond the window.
struct FramePoint {
  int x = 0, y = 0;
  bool inside = false;
  int frameWidth = 0, frameHeight = 0;
};

struct WindowOptions {
  int scale = 2;              // window pixels per frame pixel (per 640 × 480 with 4:3)
  bool squarePixels = false;  // raw pixels instead of the monitor's 4:3 proportions
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Opens the window for frames of width × height, at the scale asked for or the largest smaller
  // one whose window fits the screen. On failure returns false with a message.
  bool open(const WindowOptions& shape, int width, int height, std::string& error);
  // After open: what it says when the scale asked for did not fit (one line), else empty.
  const std::string& scaleNote() const { return scaleNote_; }
  void close();

  // Shows a frame of 8-bit RGB triples, row after row.
  void present(int width, int height, const std::uint8_t* rgb);
  // Draws the last frame again (after the window was exposed or resized).
  void redraw();
  // Forgets the textures after the renderer lost them; the next present makes them again.
  void resetTextures();

  void toggleFullScreen();
  bool fullScreen() const;
  void setTitle(const std::string& title);

  // The frame pixel under a point of the window (SDL's window coordinates), clamped into the
  // frame; nothing before the first frame.
  std::optional<FramePoint> framePoint(int x, int y) const;

  // The frame pixel under a point of the window (in SDL's window coordinates, as mouse events
  // give them); false outside the frame.
  bool framePoint(int windowX, int windowY, int& frameX, int& frameY) const;

  Uint32 id() const;
  SDL_Window* handle() const { return window_; }
  // Presentations per second the display wants (60 when it does not say).
  int refreshRate() const;

 private:
  // The rectangle of the drawable area the frame covers.
  SDL_Rect destination() const;
  bool ensureTexture(int width, int height);
  void draw();

  WindowOptions shape_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;     // the frame, nearest-neighbour sampling
  SDL_Texture* enlarged_ = nullptr;  // the frame at a whole multiple, smooth sampling
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int enlargedWidth_ = 0;
  int enlargedHeight_ = 0;
  bool haveFrame_ = false;
  std::string title_;
  std::string scaleNote_;
};

}  // namespace frontend::sdl
