// Mode 10h in the terminal: the rendered 640 × 350 frame drawn through libchafa, as sixel, kitty
// or iTerm2 graphics where the terminal has them, else as Unicode block symbols with colours.
//
// The picture keeps the monitor's 4:3 proportions and takes the largest size that fits the
// terminal (in pixel modes one row is left free below it, so that the image never scrolls the
// screen). In sixel mode the frame is scaled to that pixel size by repeating pixels and sent by
// our own encoder (sixel_encoder.h), so that every pixel shown is one of the frame's own; kitty,
// iTerm2 and the symbols go through libchafa.
//
// Block symbols give each cell two colours from its pixels, so the few pixels of the zoom
// window's corner marks vanish in them: in symbols mode each mark's corner is drawn as a cell of
// its own, in the mark's colour, over the picture (the frame itself stays as it is).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frontend/render/frame.h"
#include "frontend/terminal/colours.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/tty.h"

namespace frontend::terminal {

enum class GraphicsKind { Symbols, Sixel, Kitty, Iterm2 };

// The kind the terminal supports: kitty or iTerm2 from chafa's detection of the environment,
// sixel when the terminal answered DA1 with it, else symbols. TROLLDYP_TERMINAL_GRAPHICS
// (symbols, sixel, kitty, iterm2) overrides it.
GraphicsKind detectGraphics(const TerminalAnswers& answers);

// Where and how large the picture is drawn, in cells and pixels.
struct PictureGeometry {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;  // pixel modes: the image's size in pixels
  int pixelHeight = 0;
};
PictureGeometry pictureGeometry(GraphicsKind kind, const tty::Size& size, int cellWidth,
                                int cellHeight);

// The zoom rectangle whose corner marks the picture shows, in frame pixels (corners outside the
// frame are marks the adapter never drew).
struct CornerMarks {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const CornerMarks&) const = default;
};

class PictureView {
 public:
  PictureView(GraphicsKind kind, ColourDepth depth, int cellWidth, int cellHeight);
  ~PictureView();
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  GraphicsKind kind() const { return kind_; }
  // The terminal was cleared or resized: the next show draws again.
  void invalidate() { shown_ = {}; }
  // Appends what draws `frame` at the top left of a terminal of `size`, with the cells of `marks`
  // in symbols mode; nothing when all of them are those drawn last.
  void show(const render::Frame& frame, const tty::Size& size, std::string& out,
            const std::optional<CornerMarks>& marks = std::nullopt);

 private:
  struct Chafa;
  GraphicsKind kind_;
  ColourDepth depth_;
  int cellWidth_;
  int cellHeight_;
  std::unique_ptr<Chafa> chafa_;
  // Appends the corner cells of the marks over the picture just drawn in symbols.
  void showCornerCells(const render::Frame& frame, const PictureGeometry& g,
                       const CornerMarks& marks, std::string& out) const;

  render::Frame shown_;
  tty::Size shownSize_;
  std::optional<CornerMarks> shownMarks_;
};

}  // namespace frontend::terminal
