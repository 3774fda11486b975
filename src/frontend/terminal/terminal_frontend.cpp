#include "frontend/terminal/terminal_frontend.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "frontend/common/blink_clock.h"
#include "frontend/common/exit_codes.h"
#include "frontend/common/interactive_frontend.h"
#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "frontend/terminal/cell_screen.h"
#include "frontend/terminal/colours.h"
#include "frontend/terminal/key_decoder.h"
#include "frontend/terminal/picture.h"
#include "frontend/terminal/terminal_mouse.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/tty.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/program_view.h"

namespace frontend::terminal {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr Clock::duration kFrameInterval =
    std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kFramesPerSecond;
constexpr Clock::duration kPictureInterval =
    std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kPicturesPerSecond;

// The zoom window's corner marks while it shows them.
std::optional<CornerMarks> cornerMarks() {
  const std::optional<pc::ZoomView> zoom = pc::zoomView();
  if (!zoom || !zoom->marksShown) return std::nullopt;
  return CornerMarks{zoom->markLeft, zoom->markRight, zoom->markTop, zoom->markBottom};
}

class TerminalFrontend final : public InteractiveFrontend {
 public:
  explicit TerminalFrontend(const Options& options) : InteractiveFrontend(options) {}
  ~TerminalFrontend() override { tty::close(); }

  bool start(std::string& error) override;
  void bell() override { tty::write("\a"); }
  void exiting(int code) override;

 private:
  void pumpEvents() override {
    takeInput(std::nullopt);
    checkSignal();
  }
  void waitForEvents(Clock::time_point until) override {
    takeInput(until);
    checkSignal();
  }
  void showWaiting() override { show(Clock::now(), true); }
  void showPausing() override {
    if (Clock::now() >= nextShow_) show(Clock::now(), false);
  }
  void showComputing(Clock::time_point now) override { show(now, false); }
  mouse::Gestures& gestures() override { return mouse_.gestures(); }
  // Ends the run after a signal from outside or a lost terminal.
  void checkSignal();
  // Takes what the terminal has sent, waiting until `until` at the latest for the first byte.
  void takeInput(std::optional<Clock::time_point> until);
  void act(const InputEvent& event);
  void updateTitle();
  // Brings the terminal up to date with the machine's screen; `waiting`: the program waits for a
  // key (rather than computing).
  void show(Clock::time_point now, bool waiting);
  // The next moment the screen changes by itself (a blink toggle), or a lone Esc is due.
  Clock::time_point nextChange(Clock::time_point now) const override;

  ColourDepth depth_ = ColourDepth::Ansi16;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<PictureView> picture_;
  TerminalAnswers answers_;
  KeyDecoder decoder_;
  TerminalMouse mouse_;
  BlinkClock blink_;
  tty::Size size_;
  bool graphicsShown_ = false;
  bool needsClear_ = true;
  Clock::time_point nextPicture_{};
  std::optional<bool> titleScrollLock_;
  std::vector<InputEvent> events_;
  render::Frame frame_;
  std::string out_;
};

bool TerminalFrontend::start(std::string& error) {
  // The fonts serve {snap} tokens of the key script and the picture's frames.
  if (scriptNeedsFonts()) {
    auto fonts = render::loadFonts(error);
    if (!fonts) return false;
    fonts_ = std::move(*fonts);
  }
  if (!tty::open(error)) return false;
  depth_ = detectColourDepth();
  answers_ = queryTerminal();
  painter_ = std::make_unique<Painter>(depth_);
  picture_ = std::make_unique<PictureView>(detectGraphics(answers_), depth_, answers_.cellWidth,
                                           answers_.cellHeight);
  size_ = tty::size();
  // Keys typed before the machine exists are acted on at its first event.
  if (!answers_.typed.empty()) decoder_.feed(answers_.typed, Clock::now(), events_);
  tty::setTitle("TROLLDYP");
  titleScrollLock_ = false;
  return true;
}

void TerminalFrontend::exiting(int) {
  tty::close();
  player_.reportTokensLeft();
}

void TerminalFrontend::checkSignal() {
  if (const int signal = tty::pendingSignal()) throw pc::ExitRequest{exitcode::afterSignal(signal)};
}

// --- input -----------------------------------------------------------------------------------

void TerminalFrontend::takeInput(std::optional<Clock::time_point> until) {
  std::uint8_t buffer[512];
  int timeoutMs = 0;
  if (until) {
    const auto left = std::chrono::ceil<milliseconds>(*until - Clock::now()).count();
    timeoutMs = int(std::clamp<long long>(left, 0, 1000));
  }
  for (;;) {
    const std::size_t n = tty::read(buffer, sizeof buffer, timeoutMs);
    if (n == 0) break;
    decoder_.feed(std::string_view(reinterpret_cast<const char*>(buffer), n), Clock::now(),
                  events_);
    timeoutMs = 0;
  }
  decoder_.expire(Clock::now(), events_);
  if (tty::takeResize()) {
    size_ = tty::size();
    needsClear_ = true;
  }
  // act() may end the run; the events are taken off the list first.
  std::vector<InputEvent> events;
  events.swap(events_);
  for (const InputEvent& event : events) act(event);
  updateTitle();
}

void TerminalFrontend::act(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Keystroke: typeKey(event.keystroke); break;
    case InputEvent::Kind::Mouse:
      mouse_.report(
          event.mouse,
          pictureGeometry(picture_->kind(), size_, answers_.cellWidth, answers_.cellHeight),
          Clock::now());
      break;
    case InputEvent::Kind::ToggleScrollLock: bios::toggleScrollLock(); break;
    case InputEvent::Kind::Redraw: needsClear_ = true; break;
  }
}

void TerminalFrontend::updateTitle() {
  const bool scrollLock = bda::scrollLock();
  if (titleScrollLock_ == scrollLock) return;
  titleScrollLock_ = scrollLock;
  tty::setTitle(scrollLock ? "TROLLDYP [Scroll Lock]" : "TROLLDYP");
}

// --- drawing ---------------------------------------------------------------------------------

void TerminalFrontend::show(Clock::time_point now, bool waiting) {
  const pc::Machine& m = pc::machine();
  const bool graphics = m.ega.geometry.graphics;
  out_.clear();
  if (graphics != graphicsShown_) {
    needsClear_ = true;
    graphicsShown_ = graphics;
  }
  if (needsClear_) {
    needsClear_ = false;
    painter_->invalidate();
    picture_->invalidate();
    if (graphics) out_ += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  }
  if (graphics) {
    // While rows are computed the picture is drawn a few times a second; while the program waits
    // (the zoom window) whenever it changed.
    if (waiting || now >= nextPicture_) {
      render::renderFrame(m, fonts_, render::Phase{}, frame_);
      picture_->show(frame_, size_, out_, cornerMarks());
      nextPicture_ = Clock::now() + kPictureInterval;
    }
  } else {
    const Grid grid = textGrid(m, size_.columns, size_.rows, blink_.phase(now).blinkVisible);
    const bool tooSmall =
        size_.columns < m.ega.geometry.columns || size_.rows < m.ega.geometry.rows;
    painter_->paint(grid, terminalCursor(m, size_.columns, tooSmall ? size_.rows - 1 : size_.rows),
                    out_);
  }
  if (!out_.empty()) tty::write(out_);
  nextShow_ = Clock::now() + kFrameInterval;
}

Clock::time_point TerminalFrontend::nextChange(Clock::time_point now) const {
  Clock::time_point next = blink_.nextToggle(now);
  if (const auto due = decoder_.deadline()) next = std::min(next, *due);
  return next;
}

}  // namespace

std::unique_ptr<Frontend> makeTerminalFrontend(const Options& options) {
  return std::make_unique<TerminalFrontend>(options);
}

}  // namespace frontend::terminal
