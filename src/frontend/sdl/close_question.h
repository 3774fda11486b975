// The question the window asks before it closes while the picture holds unsaved rows:
// "Avslutte TROLLDYP? Et bilde som ikke er lagret, går tapt." with the answers Ja and Nei, drawn
// inside the window over the frame it shows, in the screen font and the program's dialog colours,
// so that it works on every desktop, at every scale and in full screen.
//
// J, Enter or a click on Ja answer yes; N, Esc, a click on Nei or another close request answer
// no. Every other event is taken and dropped while the question shows: no key reaches the
// program, whose machine is not touched.
#pragma once

#include "frontend/render/font.h"
#include "frontend/render/frame.h"
#include "frontend/sdl/window.h"

namespace frontend::sdl {

// A rectangle of frame pixels.
struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// Where the drawn question's answers are.
struct CloseQuestionLayout {
  FrameRect box;
  FrameRect yes;
  FrameRect no;
};

// Draws the question in the middle of `frame` (in the monochrome display's greys when
// `monochrome`). Returns where its parts are.
CloseQuestionLayout drawCloseQuestion(render::Frame& frame, const render::Fonts& fonts,
                                      bool monochrome);

// Shows the question over `shown` (the frame the window shows) and waits for the answer; true for
// yes. The window shows the question until the caller presents a frame again.
bool askBeforeClosing(Window& window, const render::Frame& shown, const render::Fonts& fonts,
                      bool monochrome);

}  // namespace frontend::sdl
