/*
 * Forwards the program's calls to the JavaScript object Module.page, turning frames into RGBA
 * bytes, strings into char pointers and flags into ints on the way. Each public function wraps one
 * EM_JS or EM_ASYNC_JS function. Only present() copes with a missing Module.page, so it has to be
 * asked before the others are used. Both frame calls share one conversion buffer.
 */
#include "frontend/web/page_bridge.h"

#include <emscripten.h>

#include <vector>

namespace frontend::web::page {
namespace {

// clang-format off
EM_JS(int, pagePresent, (), { return Module.page ? 1 : 0; });
// subarray gives a view of the module's memory, not a copy: the pixels hold only until the next
// frame is converted.
EM_JS(void, pageShowFrame, (const std::uint8_t* rgba, int width, int height), {
  Module.page.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// UTF8ToString builds a separate JavaScript string, so the pointer need only stay valid during the
// call.
EM_JS(void, pageSetTitle, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, pageSetUnsaved, (int unsaved), { Module.page.setUnsaved(unsaved != 0); });
EM_JS(void, pageBell, (), { Module.page.bell(); });
EM_JS(void, pageSaveScreenshot, (const std::uint8_t* rgba, int width, int height, const char* name), {
  Module.page.saveScreenshot(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                             UTF8ToString(name));
});
EM_JS(void, pageExited, (int code), { Module.page.exited(code); });
EM_JS(void, pageTakeInput, (), { Module.page.takeInput(); });
EM_ASYNC_JS(void, pageWaitForInput, (int ms), { await Module.page.waitForInput(ms); });
EM_ASYNC_JS(void, pageYieldTurn, (), { await Module.page.yieldTurn(); });
EM_JS(void, pageKeepFiles, (), { Module.page.keepFiles(); });
// clang-format on

// The frame as the canvas takes it: RGBA, opaque.
const std::uint8_t* rgbaOf(const render::Frame& frame) {
  // Static, so that the returned pointer outlives the call; the next call overwrites the bytes and
  // may move them.
  static std::vector<std::uint8_t> rgba;
  const std::size_t pixels = std::size_t(frame.width) * std::size_t(frame.height);
  rgba.resize(pixels * 4);
  // Pixel 2, for example, is read from bytes 6 to 8 and written to 8 to 10, with its alpha in 11.
  // frame.rgb must hold three bytes for each pixel; no check is made here.
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[4 * i] = frame.rgb[3 * i];
    rgba[4 * i + 1] = frame.rgb[3 * i + 1];
    rgba[4 * i + 2] = frame.rgb[3 * i + 2];
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba.data();
}

}  // namespace

bool present() { return pagePresent() != 0; }

void showFrame(const render::Frame& frame) {
  pageShowFrame(rgbaOf(frame), frame.width, frame.height);
}

void setTitle(const std::string& title) { pageSetTitle(title.c_str()); }
void setUnsaved(bool unsaved) { pageSetUnsaved(unsaved ? 1 : 0); }
void bell() { pageBell(); }

void saveScreenshot(const render::Frame& frame, const std::string& name) {
  pageSaveScreenshot(rgbaOf(frame), frame.width, frame.height, name.c_str());
}

void exited(int code) { pageExited(code); }
void takeInput() { pageTakeInput(); }
void waitForInput(int ms) { pageWaitForInput(ms); }
void yieldTurn() { pageYieldTurn(); }
void keepFiles() { pageKeepFiles(); }

}  // namespace frontend::web::page
