/*
 * Opens an SDL window with a renderer and shows RGB frames in it, scaled and centred. present()
 * copies a frame into a texture, and draw() clears to black, scales that texture into
 * destination() and shows the result; redraw() runs the same drawing without new pixels, with
 * haveFrame_ telling whether there are any. framePoint() runs the same rectangle backwards, so
 * that pointer positions match the picture. The drawing needs a successful open(): without a
 * renderer, present() and redraw() do nothing.
 */
#include "frontend/sdl/window.h"

#include <algorithm>
#include <clocale>
#include <string>

namespace frontend::sdl {
namespace {

// The monitor the program was made for shows every frame on a 4:3 screen.
constexpr int kMonitorWidth = 640;
constexpr int kMonitorHeight = 480;
constexpr int kDefaultRefreshRate = 60;

struct Size {
  int width = 0;
  int height = 0;
};

// The frame's size counts only for square pixels: at scale 2 a 640 × 350 frame gives 1280 × 700,
// but 1280 × 960 at 4:3, whatever the mode.
Size windowSize(const WindowOptions& shape, int scale, int width, int height) {
  if (shape.squarePixels) return {width * scale, height * scale};
  return {kMonitorWidth * scale, kMonitorHeight * scale};
}

// The scale asked for, or the largest smaller one whose window fits the desktop (whose usable
// size is then in `usable`).
int fittingScale(const WindowOptions& shape, int width, int height, SDL_Rect& usable) {
  int scale = std::max(1, shape.scale);
  // Without the desktop's bounds there is nothing to fit to, and the scale stays as asked.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
  // On a usable 1920 × 1040 at 4:3, scale 3 needs 1920 × 1440 and is too tall; scale 2 needs 1280
  // × 960 and stays. Scale 1 is taken even where it does not fit.
  while (scale > 1) {
    const Size size = windowSize(shape, scale, width, height);
    if (size.width <= usable.w && size.height <= usable.h) break;
    --scale;
  }
  return scale;
}

}  // namespace

Window::~Window() { close(); }

bool Window::open(const WindowOptions& shape, int width, int height, std::string& error) {
  shape_ = shape;
  SDL_Rect usable{};
  shape_.scale = fittingScale(shape, width, height, usable);
  if (shape_.scale < shape.scale)
    scaleNote_ = "--scale " + std::to_string(shape.scale) + " does not fit the screen (" +
                 std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                 " usable); using --scale " + std::to_string(shape_.scale);
  const Size size = windowSize(shape_, shape_.scale, width, height);
  title_ = "TROLLDYP";
  window_ =
      SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);
  // No vertical sync: a present must never hold up the computation that asked for it; the
  // caller paces presents to the display's refresh itself.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  // Where no accelerated renderer can be had, SDL's software renderer draws the same picture.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    close();
    return false;
  }
  if (!ensureTexture(width, height)) {
    error = std::string("cannot make the screen's texture: ") + SDL_GetError();
    // The message is built before close(), whose SDL calls could change what SDL_GetError()
    // reports.
    close();
    return false;
  }
  // The window is black until the first present().
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

// Textures go before their renderer, because destroying the renderer frees them too, and the
// renderer before its window. The null pointers make a second call harmless, such as the
// destructor's after a failed open().
void Window::close() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  enlarged_ = nullptr;
  frame_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  haveFrame_ = false;
}

bool Window::ensureTexture(int width, int height) {
  if (frame_ && width == frameWidth_ && height == frameHeight_) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width,
                             height);
  if (!frame_) return false;
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  // Raw pixels follow the frame: a mode with another frame size gives the window that size.
  if (window_ && shape_.squarePixels && frameWidth_ != 0 &&
      (width != frameWidth_ || height != frameHeight_) &&
      (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0)
    SDL_SetWindowSize(window_, width * shape_.scale, height * shape_.scale);
  // Stored only now, because the test above compares the new size with the old. On the first call
  // the old width is 0, and the window keeps the size open() gave it.
  frameWidth_ = width;
  frameHeight_ = height;
  return true;
}

void Window::present(int width, int height, const std::uint8_t* rgb) {
  if (!renderer_ || !ensureTexture(width, height)) return;
  // The pitch is three bytes a pixel without padding: 1920 bytes for a row of 640.
  SDL_UpdateTexture(frame_, nullptr, rgb, width * 3);
  haveFrame_ = true;
  draw();
}

// The renderer and the frame's size are kept, so a next frame of the same size does not resize the
// window. Until it comes, redraw() paints only black.
void Window::resetTextures() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (frame_) SDL_DestroyTexture(frame_);
  enlarged_ = nullptr;
  frame_ = nullptr;
  haveFrame_ = false;
}

void Window::redraw() {
  if (renderer_) draw();
}

// Divides by the frame's size, so callers must have one: draw() asks only with haveFrame_ set, and
// framePoint() tests the size first.
SDL_Rect Window::destination() const {
  int outWidth = 0, outHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
  if (shape_.squarePixels) {
    // Raw pixels at the largest whole multiple that fits; smaller windows shrink the frame.
    const int whole = std::min(outWidth / frameWidth_, outHeight / frameHeight_);
    // For 640 × 350 in 1920 × 1080 the multiple is 3: 1920 × 1050, with bars of 15 pixels above
    // and below.
    if (whole >= 1) {
      const int w = frameWidth_ * whole, h = frameHeight_ * whole;
      return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
    }
  }
  const long aspectWidth = shape_.squarePixels ? frameWidth_ : kMonitorWidth;
  const long aspectHeight = shape_.squarePixels ? frameHeight_ : kMonitorHeight;
  // The full width is tried first. In 1920 × 1080 at 4:3 it would need a height of 1440, so the
  // height becomes 1080 and the width 1440, with bars of 240 at the sides.
  int w = outWidth;
  int h = static_cast<int>(outWidth * aspectHeight / aspectWidth);
  if (h > outHeight) {
    h = outHeight;
    w = static_cast<int>(outHeight * aspectWidth / aspectHeight);
  }
  return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
}

void Window::draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (haveFrame_) {
    const SDL_Rect to = destination();
    // A whole multiple in both directions needs no smoothing and takes the direct copy below. 640
    // × 350 shown at 1280 × 960 is not one, as 960 leaves a remainder of 260.
    const bool whole = to.w % frameWidth_ == 0 && to.h % frameHeight_ == 0;
    bool drawn = false;
    if (!whole && to.w > 0 && to.h > 0 && SDL_RenderTargetSupported(renderer_)) {
      // Nearest neighbour up to the next whole multiple of the frame, then smooth down.
      const int w = frameWidth_ * std::max(1, (to.w + frameWidth_ - 1) / frameWidth_);
      // Rounded up, so the second step only ever shrinks: a height of 960 gives 3 × 350 = 1050.
      const int h = frameHeight_ * std::max(1, (to.h + frameHeight_ - 1) / frameHeight_);
      // Kept between draws and made anew only for another size; after a failed creation the null
      // pointer makes the next draw try again.
      if (!enlarged_ || w != enlargedWidth_ || h != enlargedHeight_) {
        if (enlarged_) SDL_DestroyTexture(enlarged_);
        enlarged_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
        enlargedWidth_ = w;
        enlargedHeight_ = h;
      }
      if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        // The window must be the target again before the second copy, or the texture would be
        // drawn into itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        drawn = SDL_RenderCopy(renderer_, enlarged_, nullptr, &to) == 0;
      }
    }
    // Also the way out when the renderer has no render targets or a step above failed: the rows
    // may then be uneven, but the frame is shown.
    if (!drawn) SDL_RenderCopy(renderer_, frame_, nullptr, &to);
  }
  SDL_RenderPresent(renderer_);
}

void Window::toggleFullScreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // Desktop full screen keeps the display's mode and stretches the window over it. Its flag
  // includes the bit of SDL_WINDOW_FULLSCREEN, so the test above sees it.
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

bool Window::fullScreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::optional<FramePoint> Window::framePoint(int x, int y) const {
  if (!window_ || !renderer_ || frameWidth_ <= 0 || frameHeight_ <= 0) return std::nullopt;
  // The renderer may draw at a finer pixel grid than the window's coordinates (high DPI).
  int windowWidth = 0, windowHeight = 0, outWidth = 0, outHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  // With a window 1280 wide and an output of 2560, x = 100 becomes 200.
  const long px = long(x) * outWidth / windowWidth;
  const long py = long(y) * outHeight / windowHeight;
  const SDL_Rect to = destination();
  if (to.w <= 0 || to.h <= 0) return std::nullopt;
  // Division rounds towards zero, so a point just left of the frame would come out as column 0 and
  // count as inside; -1 keeps it out.
  const long fx = px >= to.x ? (px - to.x) * frameWidth_ / to.w : -1;
  const long fy = py >= to.y ? (py - to.y) * frameHeight_ / to.h : -1;
  FramePoint point;
  point.inside = fx >= 0 && fx < frameWidth_ && fy >= 0 && fy < frameHeight_;
  // Clamped only after `inside` is settled, so a point beyond the frame still gives the nearest
  // edge pixel.
  point.x = static_cast<int>(std::clamp<long>(fx, 0, frameWidth_ - 1));
  point.y = static_cast<int>(std::clamp<long>(fy, 0, frameHeight_ - 1));
  point.frameWidth = frameWidth_;
  point.frameHeight = frameHeight_;
  return point;
}

void Window::setTitle(const std::string& title) {
  if (!window_ || title == title_) return;
  title_ = title;
  // On X11 the title reaches the window manager as UTF-8 only while the character type locale is
  // a UTF-8 one, and the program runs in the C locale: a title beyond ASCII is set under C.UTF-8
  // for the moment of the call.
  const bool ascii = std::all_of(title_.begin(), title_.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string previous;
  if (!ascii) {
    // Copied, because a later setlocale() may overwrite the string it returned.
    if (const char* current = std::setlocale(LC_CTYPE, nullptr)) previous = current;
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  SDL_SetWindowTitle(window_, title_.c_str());
  // The locale belongs to the whole process, so it is put back at once.
  if (!ascii && !previous.empty()) std::setlocale(LC_CTYPE, previous.c_str());
}

bool Window::framePoint(int windowX, int windowY, int& frameX, int& frameY) const {
  const std::optional<FramePoint> point = framePoint(windowX, windowY);
  // On false the caller's frameX and frameY stay untouched.
  if (!point || !point->inside) return false;
  frameX = point->x;
  frameY = point->y;
  return true;
}

// SDL gives no window the ID 0, so it matches no event meant for a window.
Uint32 Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return kDefaultRefreshRate;
}

}  // namespace frontend::sdl
