#include "frontend/web/web_frontend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>

#include "frontend/common/blink_clock.h"
#include "frontend/common/interactive_frontend.h"
#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "frontend/render/monitor_frame.h"
#include "frontend/sdl/title_notes.h"
#include "frontend/web/page_bridge.h"
#include "frontend/web/page_input.h"
#include "frontend/web/web_keyboard.h"
#include "frontend/web/web_pointer.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/program_view.h"

namespace frontend::web {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a note (a screenshot offered) stays in the title.
constexpr milliseconds kNoteDuration{3000};
// How long the note on the printer's output stays.
constexpr milliseconds kPrinterNoteDuration{5000};
// While the program waits, the screen is looked at no more often than the display refreshes.
constexpr milliseconds kShowInterval{16};
// While the program computes, the screen is drawn and the browser given its turn this often: a
// little less often than the display refreshes, so that the computation keeps most of the time.
constexpr milliseconds kComputeShowInterval{40};
// The longest single wait: the page's events wake it earlier.
constexpr milliseconds kLongestWait{1000};

class WebFrontend final : public InteractiveFrontend, private PageInput {
 public:
  explicit WebFrontend(const Options& options) : InteractiveFrontend(options) {}
  ~WebFrontend() override { attachPageInput(nullptr); }

  bool start(std::string& error) override;
  bool lacksDisplay() const override { return lacksDisplay_; }
  void bell() override { page::bell(); }
  void exiting(int code) override;

 private:
  void pumpEvents() override;
  void waitForEvents(Clock::time_point until) override;
  void showWaiting() override { showNow(); }
  void showPausing() override { showNow(); }
  void showComputing(Clock::time_point now) override;
  Clock::time_point nextChange(Clock::time_point now) const override;
  mouse::Gestures& gestures() override { return pointer_.gestures(); }
  void atKeyWait() override;

  // PageInput
  void keyDown(const KeyEvent& event) override;
  void pointerPress(int x, int y, Button button, int clicks) override;
  void pointerMove(int x, int y, bool dragging) override;
  void pointerRelease(Button button) override { pointer_.release(button); }
  void pointerLeave() override { pointer_.leave(); }
  void wheel(int notches) override { pointer_.wheel(notches); }
  void toggleScrollLock() override { bios::toggleScrollLock(); }
  void screenshot() override;

  FramePoint framePoint(int x, int y) const;
  // Renders the screen in its current blink phase and shows it if it differs from the canvas.
  void showNow();
  void showNote(std::string note, Clock::duration duration);
  void updateTitle();
  // Writes the drive's folder through to the browser's store when the program used the DOS's
  // files or the printer since the last time.
  void keepFilesIfChanged();

  bool lacksDisplay_ = false;
  WebPointer pointer_;
  BlinkClock blink_;
  render::Frame frame_;  // rendered last
  render::Frame shown_;  // on the canvas
  std::string title_;
  bool unsaved_ = false;
  std::string note_;
  Clock::time_point noteEnds_{};
  sdl::PrinterWatch printer_;
  std::uint64_t fileCallsKept_ = 0;
  int screenshots_ = 0;
};

bool WebFrontend::start(std::string& error) {
  if (!page::present()) {
    error = "no web page shows the program here; use --display none with --keys or --keys-file";
    lacksDisplay_ = true;
    return false;
  }
  auto fonts = render::loadFonts(error);
  if (!fonts) return false;
  fonts_ = std::move(*fonts);
  attachPageInput(this);
  return true;
}

void WebFrontend::exiting(int code) {
  player_.reportTokensLeft();
  showNow();
  keepFilesIfChanged();
  attachPageInput(nullptr);
  page::setUnsaved(false);
  page::exited(code);
}

// --- the page's events -----------------------------------------------------------------------

void WebFrontend::pumpEvents() {
  page::takeInput();
  updateTitle();
  const bool unsaved = pc::pictureUnsaved();
  if (unsaved != unsaved_) page::setUnsaved(unsaved);
  unsaved_ = unsaved;
}

void WebFrontend::waitForEvents(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
  page::waitForInput(static_cast<int>(std::clamp(left, milliseconds{0}, kLongestWait).count()));
  pumpEvents();
}

void WebFrontend::atKeyWait() {
  if (auto note = printer_.check(pc::machine().printer))
    showNote(std::move(*note), kPrinterNoteDuration);
  keepFilesIfChanged();
}

void WebFrontend::keyDown(const KeyEvent& event) {
  for (const KeyAction& action : web::keyDown(event)) {
    switch (action.kind) {
      case KeyAction::Kind::Keystroke: typeKey(action.keystroke); break;
      case KeyAction::Kind::ToggleScrollLock: toggleScrollLock(); break;
      case KeyAction::Kind::Screenshot: screenshot(); break;
    }
  }
}

FramePoint WebFrontend::framePoint(int x, int y) const {
  FramePoint point;
  point.frameWidth = std::max(1, shown_.width);
  point.frameHeight = std::max(1, shown_.height);
  point.inside = x >= 0 && x < point.frameWidth && y >= 0 && y < point.frameHeight;
  point.x = std::clamp(x, 0, point.frameWidth - 1);
  point.y = std::clamp(y, 0, point.frameHeight - 1);
  return point;
}

void WebFrontend::pointerPress(int x, int y, Button button, int clicks) {
  pointer_.press(framePoint(x, y), button, clicks);
}

void WebFrontend::pointerMove(int x, int y, bool dragging) {
  pointer_.move(framePoint(x, y), dragging);
}

void WebFrontend::screenshot() {
  render::Frame frame;
  render::renderFrame(pc::machine(), fonts_, render::Phase{}, frame);
  // What the page shows: at 4:3, with sharp pixels, as the window's screenshots.
  frame = render::monitorFrame(frame);
  char name[32];
  std::snprintf(name, sizeof name, "TROLLDYP-%03d.PNG", screenshots_++ % 1000);
  page::saveScreenshot(frame, name);
  showNote(std::string("skjermbildet er lagret som ") + name, kNoteDuration);
}

void WebFrontend::keepFilesIfChanged() {
  const pc::ServiceCounters& counters = pc::machine().counters;
  const std::uint64_t calls =
      std::accumulate(counters.dos.begin(), counters.dos.end(), std::uint64_t{0}) +
      counters.printer;
  if (calls == fileCallsKept_) return;
  fileCallsKept_ = calls;
  page::keepFiles();
}

// --- the screen ------------------------------------------------------------------------------

void WebFrontend::showNow() {
  const Clock::time_point now = Clock::now();
  render::renderFrame(pc::machine(), fonts_, blink_.phase(now), frame_);
  const bool changed =
      frame_.width != shown_.width || frame_.height != shown_.height || frame_.rgb != shown_.rgb;
  if (changed) {
    page::showFrame(frame_);
    std::swap(frame_, shown_);
  }
  nextShow_ = now + kShowInterval;
}

void WebFrontend::showComputing(Clock::time_point now) {
  (void)now;
  showNow();
  page::yieldTurn();
  nextShow_ = Clock::now() + kComputeShowInterval;
}

Clock::time_point WebFrontend::nextChange(Clock::time_point now) const {
  Clock::time_point next = blink_.nextToggle(now);
  if (!note_.empty()) next = std::min(next, noteEnds_);
  return next;
}

void WebFrontend::showNote(std::string note, Clock::duration duration) {
  note_ = std::move(note);
  noteEnds_ = Clock::now() + duration;
  updateTitle();
}

void WebFrontend::updateTitle() {
  if (!note_.empty() && Clock::now() >= noteEnds_) note_.clear();
  std::string title = "TROLLDYP";
  if (bda::scrollLock()) title += " [Scroll Lock]";
  // A note stands in for the coordinates under the pointer while it lasts.
  if (!note_.empty()) title += " - " + note_;
  else title += pointer_.titleCoordinates();
  if (title == title_) return;
  title_ = title;
  page::setTitle(title);
}

}  // namespace

std::unique_ptr<Frontend> makeWebFrontend(const Options& options) {
  return std::make_unique<WebFrontend>(options);
}

}  // namespace frontend::web
