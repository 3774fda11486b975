/*
 * The question is painted as a box of character cells onto a copy of the shown frame, and a
 * private event loop then runs until an answer comes. drawCloseQuestion centres the box and
 * returns the answers' rectangles in frame pixels. The loop maps mouse positions back to frame
 * pixels and tests them against those rectangles, so drawing and clicking depend on the same
 * layout. Painter keeps the box's origin and does the conversion from cells to pixels for both.
 */
#include "frontend/sdl/close_question.h"

#include <cstring>

#include "frontend/render/colour.h"
#include "frontend/sdl/sdl_library.h"
#include "platform/cp865.h"

namespace frontend::sdl {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
// The question has 57 characters, which leaves two blank columns between it and the frame on
// either side.
constexpr int kColumns = 63;  // the frame included
constexpr int kRows = 7;

constexpr const char* kTitle = " TROLLDYP "_cp;
constexpr const char* kQuestion = "Avslutte TROLLDYP? Et bilde som ikke er lagret, går tapt."_cp;
constexpr const char* kYes = "[ Ja ]"_cp;
constexpr const char* kNo = "[ Nei ]"_cp;
constexpr int kQuestionRow = 2;
constexpr int kAnswerRow = 4;
constexpr int kAnswerGap = 6;  // columns between the two answers

constexpr std::uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;
constexpr std::uint8_t kHorizontal = 0xCD, kVertical = 0xBA;

// The program's dialog colours: white text and a yellow frame on cyan, the answers black on
// light grey; on the monochrome display bright text, a normal frame, the answers reversed.
struct Look {
  render::Rgb text, frame, background, answer, answerBackground;
};

// The values are listed in the order of Look's fields, which all have one type: reordering the
// fields would swap colours without a compile error.
Look lookFor(bool monochrome) {
  if (monochrome)
    return {render::kMonoBright, render::kMonoNormal, render::kMonoBlack, render::kMonoBlack,
            render::kMonoNormal};
  // The EGA's default palette values of the colours 0, 3, 7, 14 and 15.
  return {render::egaColour(0x3F), render::egaColour(0x3E), render::egaColour(0x03),
          render::egaColour(0x00), render::egaColour(0x07)};
}

// Columns and rows count cells from the box's top left corner. The frame and the font are held by
// reference and must outlive the painter.
class Painter {
 public:
  Painter(render::Frame& frame, const render::Font& font, int left, int top)
      : frame_(frame), font_(font), left_(left), top_(top) {}

  void put(int column, int row, std::uint8_t character, render::Rgb fg, render::Rgb bg) {
    const std::uint8_t* glyph = font_.glyph(character);
    for (int line = 0; line < kCellHeight; ++line) {
      // Lines beyond the font's height are filled with background, so a cell is always painted
      // completely.
      const std::uint8_t bits = line < font_.height ? glyph[line] : 0;
      for (int bit = 0; bit < kCellWidth; ++bit)
        set(left_ + column * kCellWidth + bit, top_ + row * kCellHeight + line,
            (bits & (0x80 >> bit)) ? fg : bg);
    }
  }

  void text(int column, int row, const char* cp865Text, render::Rgb fg, render::Rgb bg) {
    // Each byte fills one cell, and the text neither wraps nor stops at the box's edge; the caller
    // must see that it fits.
    for (const char* c = cp865Text; *c; ++c, ++column)
      put(column, row, static_cast<std::uint8_t>(*c), fg, bg);
  }

  // Uses the same arithmetic as put(), so a click rectangle covers exactly the cells drawn.
  FrameRect cells(int column, int row, int count) const {
    return {left_ + column * kCellWidth, top_ + row * kCellHeight, count * kCellWidth, kCellHeight};
  }

 private:
  void set(int x, int y, render::Rgb colour) {
    // Clipping each pixel allows for a frame smaller than the box: at 320 pixels across, left is
    // (320 - 504) / 2 = -92, and the columns outside are dropped.
    if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return;
    std::uint8_t* p = frame_.rgb.data() + (std::size_t(y) * std::size_t(frame_.width) + x) * 3;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
  }

  render::Frame& frame_;
  const render::Font& font_;
  int left_, top_;
};

// Which answer lies under a frame point: 1 yes, 0 no, -1 neither.
int answerAt(const CloseQuestionLayout& layout, int x, int y) {
  if (layout.yes.contains(x, y)) return 1;
  if (layout.no.contains(x, y)) return 0;
  return -1;
}

}  // namespace

CloseQuestionLayout drawCloseQuestion(render::Frame& frame, const render::Fonts& fonts,
                                      bool monochrome) {
  const Look look = lookFor(monochrome);
  // In a 640 × 350 frame the box of 504 × 98 pixels starts at x = 68, y = 126.
  const int left = (frame.width - kColumns * kCellWidth) / 2;
  const int top = (frame.height - kRows * kCellHeight) / 2;
  Painter paint(frame, fonts.font14, left, top);

  // This pass fills the whole box, blanks included, so it must come before the texts, which
  // overwrite its cells.
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const bool edgeRow = row == 0 || row == kRows - 1;
      const bool edgeColumn = column == 0 || column == kColumns - 1;
      std::uint8_t c = ' ';
      if (edgeRow && edgeColumn)
        c = row == 0 ? (column == 0 ? kTopLeft : kTopRight)
                     : (column == 0 ? kBottomLeft : kBottomRight);
      else if (edgeRow) c = kHorizontal;
      else if (edgeColumn) c = kVertical;
      paint.put(column, row, c, look.frame, look.background);
    }
  // Byte counts serve as column counts here because the strings hold one byte per character. The
  // title's 10 bytes start at column 26 and replace that part of the top edge.
  const int titleLength = static_cast<int>(std::strlen(kTitle));
  paint.text((kColumns - titleLength) / 2, 0, kTitle, look.frame, look.background);
  const int questionLength = static_cast<int>(std::strlen(kQuestion));
  paint.text((kColumns - questionLength) / 2, kQuestionRow, kQuestion, look.text, look.background);

  const int yesLength = static_cast<int>(std::strlen(kYes));
  const int noLength = static_cast<int>(std::strlen(kNo));
  // The two answers and the gap are centred as one group: 6 + 6 + 7 = 19 columns, so Ja starts at
  // column 22 and Nei at 34.
  const int yesColumn = (kColumns - (yesLength + kAnswerGap + noLength)) / 2;
  const int noColumn = yesColumn + yesLength + kAnswerGap;
  paint.text(yesColumn, kAnswerRow, kYes, look.answer, look.answerBackground);
  paint.text(noColumn, kAnswerRow, kNo, look.answer, look.answerBackground);

  return {{left, top, kColumns * kCellWidth, kRows * kCellHeight},
          paint.cells(yesColumn, kAnswerRow, yesLength),
          paint.cells(noColumn, kAnswerRow, noLength)};
}

bool askBeforeClosing(Window& window, const render::Frame& shown, const render::Fonts& fonts,
                      bool monochrome) {
  // Drawing on a copy leaves the caller's frame intact, ready to be presented again after a no.
  render::Frame question = shown;
  const CloseQuestionLayout layout = drawCloseQuestion(question, fonts, monochrome);
  window.present(question.width, question.height, question.rgb.data());

  int pressed = -1;  // the answer the mouse button went down on
  for (;;) {
    SDL_Event event;
    // A timeout brings no event to look at, so the loop simply waits again.
    if (!sdl2().WaitEventTimeout(&event, 250)) continue;
    int answer = -1;
    switch (event.type) {
      case SDL_QUIT: answer = 0; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) answer = 0;
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          window.redraw();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // After such a reset SDL's textures have lost their contents, so they are renewed first
        // and the question is then sent again from the copy.
        window.resetTextures();
        window.present(question.width, question.height, question.rgb.data());
        break;
      case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
          case SDLK_j:
          case SDLK_RETURN:
          case SDLK_KP_ENTER: answer = 1; break;
          case SDLK_n:
          case SDLK_ESCAPE: answer = 0; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        int x = 0, y = 0;
        // A point that the window cannot map to the frame counts as lying on neither answer.
        const int at =
            window.framePoint(event.button.x, event.button.y, x, y) ? answerAt(layout, x, y) : -1;
        if (event.type == SDL_MOUSEBUTTONDOWN) pressed = at;
        else if (at == pressed) answer = at;
        break;
      }
      default: break;
    }
    if (answer < 0) continue;
    // The text that the answering key types is dropped with it.
    sdl2().PumpEvents();
    // Flushing removes only events already queued, hence the pump before it. The range takes in
    // text editing and text input events; other queued events stay for the caller.
    sdl2().FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
    return answer == 1;
  }
}

}  // namespace frontend::sdl
