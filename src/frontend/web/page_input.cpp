#include "frontend/web/page_input.h"

#include <emscripten.h>

namespace frontend::web {
namespace {

// The bits of trolldyp_key_down's `flags`, as web/page.js sets them.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kAltGraph = 8;
constexpr int kRepeat = 16;

// trolldyp_pointer's `kind`.
constexpr int kPress = 0;
constexpr int kMove = 1;
constexpr int kRelease = 2;
constexpr int kLeave = 3;

struct PageInputState {
  PageInput* receiver = nullptr;
};

PageInputState state;

Button buttonOf(int number) {
  // MouseEvent.button: 0 the main button, 1 the middle one, 2 the secondary one.
  if (number == 2) return Button::Right;
  if (number == 1) return Button::Middle;
  return Button::Left;
}

}  // namespace

void attachPageInput(PageInput* input) { state.receiver = input; }

}  // namespace frontend::web

using frontend::web::state;

extern "C" {

EMSCRIPTEN_KEEPALIVE void trolldyp_key_down(const char* code, const char* key, int flags) {
  if (!state.receiver) return;
  state.receiver->keyDown({.code = code,
                           .key = key,
                           .shift = (flags & frontend::web::kShift) != 0,
                           .ctrl = (flags & frontend::web::kCtrl) != 0,
                           .alt = (flags & frontend::web::kAlt) != 0,
                           .altGraph = (flags & frontend::web::kAltGraph) != 0,
                           .repeat = (flags & frontend::web::kRepeat) != 0});
}

// `x` and `y` in frame pixels; `button` as MouseEvent.button (for a move: 1 while dragging);
// `clicks` as MouseEvent.detail for a press.
EMSCRIPTEN_KEEPALIVE void trolldyp_pointer(int kind, int x, int y, int button, int clicks) {
  if (!state.receiver) return;
  switch (kind) {
    case frontend::web::kPress:
      state.receiver->pointerPress(x, y, frontend::web::buttonOf(button), clicks);
      break;
    case frontend::web::kMove: state.receiver->pointerMove(x, y, button != 0); break;
    case frontend::web::kRelease:
      state.receiver->pointerRelease(frontend::web::buttonOf(button));
      break;
    case frontend::web::kLeave: state.receiver->pointerLeave(); break;
    default: break;
  }
}

EMSCRIPTEN_KEEPALIVE void trolldyp_wheel(int notches) {
  if (state.receiver) state.receiver->wheel(notches);
}

EMSCRIPTEN_KEEPALIVE void trolldyp_scroll_lock() {
  if (state.receiver) state.receiver->toggleScrollLock();
}

EMSCRIPTEN_KEEPALIVE void trolldyp_screenshot() {
  if (state.receiver) state.receiver->screenshot();
}

}  // extern "C"
