#include "frontend/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/common/blink_clock.h"
#include "frontend/common/exit_codes.h"
#include "frontend/common/interactive_frontend.h"
#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "frontend/render/monitor_frame.h"
#include "frontend/sdl/bell.h"
#include "frontend/sdl/close_question.h"
#include "frontend/sdl/frame_worker.h"
#include "frontend/sdl/keyboard_map.h"
#include "frontend/sdl/mouse_input.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/title_notes.h"
#include "frontend/sdl/window.h"
#include "frontend/sdl/x11_errors.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/program_view.h"

namespace frontend::sdl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The frame size of the EGA's modes, which the window opens with before the machine starts.
constexpr int kFirstFrameWidth = 640;
constexpr int kFirstFrameHeight = 350;
// How long a note (a screenshot written) stays in the title bar.
constexpr milliseconds kNoteDuration{3000};
// How long the note on the printer's output stays.
constexpr milliseconds kPrinterNoteDuration{5000};
// While the program computes, presenting may take at most this share of its thread's time: a
// slow display is shown less often rather than slowing the computation.
constexpr int kPresentTimeShare = 50;  // at most 1/50 of the time

// An environment variable that is set and not empty.
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The SDL video drivers that show a window to a person, in the order tried; SDL_VIDEODRIVER
// overrides them. SDL's own fallbacks draw nowhere (offscreen, dummy), so that without a desktop
// the window would silently stay unseen. Wayland is left out where no Wayland session can be
// (its variables unset or empty): its library then only complains on standard error.
const char* desktopDrivers() {
  const bool wayland =
      isSet("WAYLAND_DISPLAY") || isSet("WAYLAND_SOCKET") || isSet("XDG_RUNTIME_DIR");
  return wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
}

// The display that SDL could not open, named as the environment names it: the X display, else the
// Wayland one, else that neither is set.
std::string cannotOpenDisplay() {
  if (isSet("DISPLAY"))
    return std::string("cannot open the display \"") + std::getenv("DISPLAY") + "\"";
  if (isSet("WAYLAND_DISPLAY"))
    return std::string("cannot open the Wayland display \"") + std::getenv("WAYLAND_DISPLAY") +
           "\"";
  return "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// Modifier keys alone (as in Alt+Tab to another window) are no key press.
bool isModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE: return true;
    default: return false;
  }
}

class SdlFrontend final : public InteractiveFrontend {
 public:
  explicit SdlFrontend(const Options& options) : InteractiveFrontend(options) {
    windowOptions_.scale = options.scale;
    windowOptions_.squarePixels = options.aspect == Aspect::Square;
  }
  ~SdlFrontend() override { shutDown(); }

  bool start(std::string& error) override;
  bool lacksDisplay() const override { return lacksDisplay_; }
  void bell() override { bell_.ring(); }
  void exiting(int code) override;

 private:
  // Takes every event that is waiting; a close that the user confirms ends the run.
  void pumpEvents() override;
  // Waits for window events until `until` at the latest, handling those that come.
  void waitForEvents(Clock::time_point until) override;
  void showWaiting() override { showNow(false); }
  void showPausing() override { showNow(false); }
  void showComputing(Clock::time_point now) override { showInBackground(now); }
  mouse::Gestures& gestures() override { return mouse_.gestures(); }
  void atKeyWait() override { notePrinter(); }
  void handle(const SDL_Event& event);
  void act(const KeyAction& action);
  // A close request: ends the run at once, or after a yes while the picture holds unsaved rows.
  void confirmClose();
  // After a run that ended with a fault: shows its final screen until a key or a close.
  void holdFinalScreen(int code);
  void notePrinter();
  void showNote(std::string note, Clock::duration duration);
  void takeScreenshot();
  void updateTitle();
  // Renders the screen in its current blink phase and presents it if it differs from what the
  // window shows (or always, with `force`).
  void showNow(bool force);
  // While the program computes: presents the frame rendered in the background since the last
  // call and starts rendering the next.
  void showInBackground(Clock::time_point begin);
  void present(render::Frame& frame, bool force);
  // The next moment the picture changes by itself: a blink toggle or the end of a note.
  Clock::time_point nextChange(Clock::time_point now) const override;
  void shutDown();

  WindowOptions windowOptions_;
  bool sdlStarted_ = false;
  bool lacksDisplay_ = false;  // the last start found no display to open
  Window window_;
  Bell bell_;
  KeyboardMap keyboard_;
  MouseInput mouse_;
  BlinkClock blink_;
  std::unique_ptr<FrameWorker> worker_;  // after fonts_: renders with them

  render::Frame frame_;  // rendered last
  render::Frame shown_;  // in the window
  bool redrawWanted_ = false;
  Clock::duration refreshInterval_{};

  std::vector<KeyAction> actions_;
  std::string note_;
  Clock::time_point noteEnds_{};
  PrinterWatch printer_;
};

bool SdlFrontend::start(std::string& error) {
  auto fonts = render::loadFonts(error);
  if (!fonts) return false;
  fonts_ = std::move(*fonts);

  // Ctrl-C and SIGTERM keep ending the process as usual; only the window's close button asks.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, desktopDrivers());
  tolerateX11Errors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = cannotOpenDisplay();
    lacksDisplay_ = true;
    return false;
  }
  sdlStarted_ = true;
  if (!window_.open(windowOptions_, kFirstFrameWidth, kFirstFrameHeight, error)) {
    shutDown();
    lacksDisplay_ = true;
    return false;
  }
  if (!window_.scaleNote().empty())
    std::fprintf(stderr, "trolldyp: %s\n", window_.scaleNote().c_str());
  refreshInterval_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / window_.refreshRate();
  worker_ = std::make_unique<FrameWorker>(fonts_);
  SDL_StartTextInput();
  return true;
}

void SdlFrontend::shutDown() {
  // The window goes first, so that it disappears at once; then what may still wait (the frame
  // being rendered, the bell's audio thread).
  if (sdlStarted_) SDL_StopTextInput();
  window_.close();
  worker_.reset();
  bell_.close();
  if (sdlStarted_) {
    SDL_Quit();
    sdlStarted_ = false;
  }
}

void SdlFrontend::exiting(int code) {
  player_.reportTokensLeft();
  if (code != 0 && window_.handle()) holdFinalScreen(code);
  shutDown();
}

void SdlFrontend::holdFinalScreen(int code) {
  worker_->cancel();
  render::renderFrame(pc::machine(), fonts_, render::Phase{}, frame_);
  present(frame_, true);
  window_.setTitle(exitedTitle(code));
  for (;;) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 250)) continue;
    switch (event.type) {
      case SDL_QUIT: return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          window_.redraw();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_.resetTextures();
        window_.present(shown_.width, shown_.height, shown_.rgb.data());
        break;
      case SDL_KEYDOWN:
        if (!isModifierKey(event.key.keysym.sym)) return;
        break;
      default: break;
    }
  }
}

// --- window events ---------------------------------------------------------------------------

void SdlFrontend::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  mouse_.updatePointer(window_, Clock::now());
  if (redrawWanted_) {
    redrawWanted_ = false;
    window_.redraw();
  }
  updateTitle();
}

void SdlFrontend::waitForEvents(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp<long long>(left + 1, 1, 1000))))
    handle(event);
  pumpEvents();
}

void SdlFrontend::handle(const SDL_Event& event) {
  actions_.clear();
  if (mouse_.handle(event, window_)) return;
  switch (event.type) {
    case SDL_QUIT: confirmClose(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) confirmClose();
      else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
               event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redrawWanted_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures are gone: the next present makes them again from a fresh frame.
      window_.resetTextures();
      shown_ = {};
      break;
    case SDL_KEYDOWN: keyboard_.keyDown(event.key.keysym, event.key.repeat != 0, actions_); break;
    case SDL_TEXTINPUT: keyboard_.textInput(event.text.text, actions_); break;
    default: break;
  }
  for (const KeyAction& action : actions_) act(action);
}

void SdlFrontend::act(const KeyAction& action) {
  switch (action.kind) {
    case KeyAction::Kind::Keystroke: typeKey(action.keystroke); break;
    case KeyAction::Kind::ToggleScrollLock: bios::toggleScrollLock(); break;
    case KeyAction::Kind::ToggleFullScreen: window_.toggleFullScreen(); break;
    case KeyAction::Kind::Screenshot: takeScreenshot(); break;
  }
}

void SdlFrontend::confirmClose() {
  if (!pc::pictureUnsaved()) throw pc::ExitRequest{exitcode::kDone};
  if (shown_.width == 0)
    render::renderFrame(pc::machine(), fonts_, blink_.phase(Clock::now()), shown_);
  // The question takes every event while it shows: the pointer must show for its answers.
  mouse_.questionOpens();
  if (askBeforeClosing(window_, shown_, fonts_, bda::videoMode() == 7))
    throw pc::ExitRequest{exitcode::kDone};
  // No: the window shows the screen again, as it was.
  window_.present(shown_.width, shown_.height, shown_.rgb.data());
}

void SdlFrontend::notePrinter() {
  if (auto note = printer_.check(pc::machine().printer))
    showNote(std::move(*note), kPrinterNoteDuration);
}

void SdlFrontend::showNote(std::string note, Clock::duration duration) {
  note_ = std::move(note);
  noteEnds_ = Clock::now() + duration;
  updateTitle();
}

void SdlFrontend::takeScreenshot() {
  render::Frame frame;
  render::renderFrame(pc::machine(), fonts_, render::Phase{}, frame);
  // What the user sees: the monitor's 4:3 unless the window shows raw pixels.
  if (!windowOptions_.squarePixels) frame = render::monitorFrame(frame);
  std::string error;
  if (const auto name = writeScreenshot(frame, error)) {
    showNote("skjermbildet er lagret som " + *name, kNoteDuration);
  } else {
    std::fprintf(stderr, "trolldyp: the screenshot was not written: %s\n", error.c_str());
    showNote("skjermbildet kunne ikke lagres", kNoteDuration);
  }
}

void SdlFrontend::updateTitle() {
  if (!note_.empty() && Clock::now() >= noteEnds_) note_.clear();
  std::string title = "TROLLDYP";
  if (bda::scrollLock()) title += " [Scroll Lock]";
  // A note stands in for the coordinates under the pointer while it lasts.
  if (!note_.empty()) title += " - " + note_;
  else title += mouse_.titleCoordinates();
  window_.setTitle(title);
}

// --- presenting ------------------------------------------------------------------------------

void SdlFrontend::present(render::Frame& frame, bool force) {
  const bool changed =
      frame.width != shown_.width || frame.height != shown_.height || frame.rgb != shown_.rgb;
  if (!changed && !force) return;
  window_.present(frame.width, frame.height, frame.rgb.data());
  std::swap(frame, shown_);
}

void SdlFrontend::showNow(bool force) {
  worker_->cancel();
  const Clock::time_point begin = Clock::now();
  render::renderFrame(pc::machine(), fonts_, blink_.phase(begin), frame_);
  present(frame_, force);
  nextShow_ = Clock::now() + refreshInterval_;
}

void SdlFrontend::showInBackground(Clock::time_point begin) {
  if (worker_->collect(frame_)) present(frame_, false);
  worker_->submit(pc::machine(), blink_.phase(begin));
  const Clock::time_point end = Clock::now();
  nextShow_ = end + std::max(refreshInterval_, (end - begin) * kPresentTimeShare);
}

Clock::time_point SdlFrontend::nextChange(Clock::time_point now) const {
  Clock::time_point next = blink_.nextToggle(now);
  if (!note_.empty()) next = std::min(next, noteEnds_);
  next = std::min(next, mouse_.nextChange());
  return next;
}

}  // namespace

std::unique_ptr<Frontend> makeSdlFrontend(const Options& options) {
  return std::make_unique<SdlFrontend>(options);
}

}  // namespace frontend::sdl
