// The handlers through which the page hands its events to the program's side (the exported
// functions trolldyp_key_down, trolldyp_pointer, trolldyp_wheel, trolldyp_scroll_lock and
// trolldyp_screenshot of page_input.cpp). The page calls them only from page::takeInput(), that
// is at one of the program's key checks or waits; the web frontend receives them through this
// interface once it has started.
#pragma once

#include "frontend/web/web_keyboard.h"
#include "frontend/web/web_pointer.h"

namespace frontend::web {

class PageInput {
 public:
  virtual void keyDown(const KeyEvent& event) = 0;
  // Frame pixel coordinates, which may lie beyond the frame while a drag goes on.
  virtual void pointerPress(int x, int y, Button button, int clicks) = 0;
  virtual void pointerMove(int x, int y, bool dragging) = 0;
  virtual void pointerRelease(Button button) = 0;
  virtual void pointerLeave() = 0;
  virtual void wheel(int notches) = 0;
  virtual void toggleScrollLock() = 0;
  virtual void screenshot() = 0;

 protected:
  ~PageInput() = default;
};

// The receiver of the page's events (nullptr: they are dropped).
void attachPageInput(PageInput* input);

}  // namespace frontend::web
