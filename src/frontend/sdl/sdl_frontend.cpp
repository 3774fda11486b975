#include "frontend/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "frontend/headless/script_player.h"
#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "frontend/sdl/bell.h"
#include "frontend/sdl/blink_clock.h"
#include "frontend/sdl/keyboard_map.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/window.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"

namespace frontend::sdl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a note (a screenshot written) stays in the title bar.
constexpr milliseconds kNoteDuration{3000};
// While the program computes, presenting may take at most this share of the time: a slow
// display is shown less often rather than slowing the computation.
constexpr int kPresentTimeShare = 25;  // at most 1/25 of the time
// Keys typed in the window while the key script still types wait here, as many as the
// keyboard buffer holds.
constexpr std::size_t kHeldKeys = 15;

constexpr const char* kCloseQuestion = "Avslutte TROLLDYP? Et bilde som ikke er lagret, går tapt.";

class WindowFrontend final : public Frontend {
 public:
  WindowFrontend(const WindowOptions& options, std::vector<headless::ScriptToken> script)
      : options_(options), player_(std::move(script), &fonts_) {
    const char* log = std::getenv("TROLLDYP_KEYLOG");
    logKeys_ = log && *log && std::strcmp(log, "0") != 0;
  }
  ~WindowFrontend() override { shutDown(); }

  bool start(std::string& error) override;
  void keyCheck() override;
  void idle() override;
  void keyWait() override;
  void pause(std::uint32_t ms) override;
  void bell() override { bell_.ring(); }
  void exiting(int code) override;

 private:
  bool scriptTyping() const { return !player_.finished(); }
  // Takes every event that is waiting; a close that the user confirms ends the run.
  void pumpEvents();
  void handle(const SDL_Event& event);
  void act(const KeyAction& action);
  void deliver(std::uint16_t keystroke);
  void releaseHeldKeys();
  void confirmClose();
  void takeScreenshot();
  void updateTitle();
  // Renders the screen in its current blink phase and presents it when it differs from what
  // the window shows (or always, with `force`).
  void show(bool force);
  // Waits for window events until `until` at the latest, handling those that come.
  void waitForEvents(Clock::time_point until);
  // The next moment the picture changes by itself: a blink toggle or the end of a note.
  Clock::time_point nextChange(Clock::time_point now) const;
  void shutDown();

  WindowOptions options_;
  render::Fonts fonts_;
  headless::ScriptPlayer player_;
  Window window_;
  Bell bell_;
  KeyboardMap keyboard_;
  BlinkClock blink_;
  bool sdlStarted_ = false;
  bool logKeys_ = false;

  render::Frame frame_;  // rendered last
  render::Frame shown_;  // in the window
  bool redrawWanted_ = false;
  Clock::duration refreshInterval_{};
  Clock::time_point nextPresent_{};

  std::deque<std::uint16_t> heldKeys_;
  std::vector<KeyAction> actions_;
  bool shownScrollLock_ = false;
  std::string note_;
  Clock::time_point noteEnds_{};
};

bool WindowFrontend::start(std::string& error) {
  auto fonts = render::loadFonts(error);
  if (!fonts) return false;
  fonts_ = std::move(*fonts);

  // Ctrl-C and SIGTERM keep ending the process as usual; only the window's close button asks.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  render::renderFrame(pc::machine(), fonts_, blink_.phase(Clock::now()), frame_);
  if (!window_.open(options_, frame_.width, frame_.height, error)) {
    shutDown();
    return false;
  }
  refreshInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / window_.refreshRate();
  SDL_StartTextInput();
  show(true);
  return true;
}

void WindowFrontend::shutDown() {
  window_.close();
  if (sdlStarted_) {
    SDL_StopTextInput();
    SDL_Quit();
    sdlStarted_ = false;
  }
}

void WindowFrontend::exiting(int code) {
  (void)code;
  const std::size_t left = player_.tokensLeft();
  if (left > 0) std::fprintf(stderr, "trolldyp: %zu key script tokens were not used\n", left);
  shutDown();
}

// --- the machine's events --------------------------------------------------------------------

void WindowFrontend::keyCheck() {
  player_.keyCheck();
  // Called once per computed row: cheap unless a present is due.
  const Clock::time_point now = Clock::now();
  if (now < nextPresent_) return;
  pumpEvents();
  show(false);
}

void WindowFrontend::idle() {
  if (scriptTyping() && player_.wait()) return;
  releaseHeldKeys();
  pumpEvents();
  if (bios::keystrokesWaiting() > 0) return;
  show(false);
  waitForEvents(nextChange(Clock::now()));
  show(false);
}

void WindowFrontend::keyWait() {
  if (scriptTyping() && player_.wait()) return;
  releaseHeldKeys();
  pumpEvents();
  while (bios::keystrokesWaiting() == 0) {
    show(false);
    waitForEvents(nextChange(Clock::now()));
  }
}

void WindowFrontend::pause(std::uint32_t ms) {
  const Clock::time_point end = Clock::now() + milliseconds(ms);
  for (;;) {
    pumpEvents();
    show(false);
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    waitForEvents(std::min(end, nextChange(now)));
  }
}

// --- window events ---------------------------------------------------------------------------

void WindowFrontend::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  if (redrawWanted_) {
    redrawWanted_ = false;
    show(true);
  }
  updateTitle();
}

void WindowFrontend::waitForEvents(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::clamp<long long>(left + 1, 1, 1000)))) handle(event);
  pumpEvents();
}

void WindowFrontend::handle(const SDL_Event& event) {
  actions_.clear();
  switch (event.type) {
    case SDL_QUIT:
      confirmClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) confirmClose();
      else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redrawWanted_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_.resetTextures();
      redrawWanted_ = true;
      break;
    case SDL_KEYDOWN:
      keyboard_.keyDown(event.key.keysym, actions_);
      break;
    case SDL_TEXTINPUT:
      keyboard_.textInput(event.text.text, actions_);
      break;
    default:
      break;
  }
  for (const KeyAction& action : actions_) act(action);
}

void WindowFrontend::act(const KeyAction& action) {
  switch (action.kind) {
    case KeyAction::Kind::Keystroke: deliver(action.keystroke); break;
    case KeyAction::Kind::ToggleScrollLock: bios::toggleScrollLock(); break;
    case KeyAction::Kind::ToggleFullScreen: window_.toggleFullScreen(); break;
    case KeyAction::Kind::Screenshot: takeScreenshot(); break;
  }
}

void WindowFrontend::deliver(std::uint16_t keystroke) {
  if (scriptTyping() || !heldKeys_.empty()) {
    if (heldKeys_.size() < kHeldKeys) heldKeys_.push_back(keystroke);
    releaseHeldKeys();
    return;
  }
  // A full keyboard buffer drops the keystroke, as the PC's does.
  if (bios::storeKeystroke(keystroke) && logKeys_) std::fprintf(stderr, "trolldyp: key %04x\n", keystroke);
}

void WindowFrontend::releaseHeldKeys() {
  if (scriptTyping()) return;
  while (!heldKeys_.empty()) {
    const std::uint16_t keystroke = heldKeys_.front();
    if (!bios::storeKeystroke(keystroke)) break;
    heldKeys_.pop_front();
    if (logKeys_) std::fprintf(stderr, "trolldyp: key %04x\n", keystroke);
  }
}

void WindowFrontend::confirmClose() {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Nei"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Ja"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, window_.handle(), "TROLLDYP", kCloseQuestion,
                               SDL_arraysize(buttons), buttons, nullptr};
  int answer = -1;
  if (SDL_ShowMessageBox(&box, &answer) != 0) {
    // Without a way to ask, the user's request to close wins.
    std::fprintf(stderr, "trolldyp: cannot ask before closing (%s); closing\n", SDL_GetError());
    answer = 1;
  }
  redrawWanted_ = true;
  if (answer == 1) throw pc::ExitRequest{0};
}

void WindowFrontend::takeScreenshot() {
  render::Frame frame;
  render::renderFrame(pc::machine(), fonts_, render::Phase{}, frame);
  std::string error;
  if (const auto name = writeScreenshot(frame, error)) {
    note_ = "skjermbildet er lagret som " + *name;
  } else {
    note_ = "skjermbildet kunne ikke lagres";
    std::fprintf(stderr, "trolldyp: screenshot not written: %s\n", error.c_str());
  }
  noteEnds_ = Clock::now() + kNoteDuration;
  updateTitle();
}

void WindowFrontend::updateTitle() {
  if (!note_.empty() && Clock::now() >= noteEnds_) note_.clear();
  shownScrollLock_ = bda::scrollLock();
  std::string title = "TROLLDYP";
  if (shownScrollLock_) title += " [Scroll Lock]";
  if (!note_.empty()) title += " - " + note_;
  window_.setTitle(title);
}

// --- presenting ------------------------------------------------------------------------------

void WindowFrontend::show(bool force) {
  const Clock::time_point begin = Clock::now();
  render::renderFrame(pc::machine(), fonts_, blink_.phase(begin), frame_);
  const bool changed = frame_.width != shown_.width || frame_.height != shown_.height || frame_.rgb != shown_.rgb;
  if (changed || force) {
    window_.present(frame_.width, frame_.height, frame_.rgb.data());
    std::swap(frame_, shown_);
  }
  const Clock::time_point end = Clock::now();
  nextPresent_ = end + std::max(refreshInterval_, (end - begin) * kPresentTimeShare);
}

Clock::time_point WindowFrontend::nextChange(Clock::time_point now) const {
  Clock::time_point next = blink_.nextToggle(now);
  if (!note_.empty()) next = std::min(next, noteEnds_);
  return next;
}

}  // namespace

std::unique_ptr<Frontend> makeWindowFrontend(const WindowOptions& options, std::vector<headless::ScriptToken> script) {
  return std::make_unique<WindowFrontend>(options, std::move(script));
}

}  // namespace frontend::sdl
