/*
 * Draws a frame in the terminal as sixels, a Kitty or iTerm2 image, or coloured block symbols.
 * detectGraphics chooses the kind, pictureGeometry fits a 4:3 picture into whole cells, and
 * PictureView::show appends the bytes to the caller's string. Sixels are tried with the program's
 * own encoder first; the other kinds, and sixels it does not encode, go through a chafa canvas.
 * The view remembers the last frame, size and marks, so an unchanged picture sends nothing.
 */
#include "frontend/terminal/picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frontend/terminal/sixel_encoder.h"

namespace frontend::terminal {
namespace {

// A cell's size when the terminal tells none: the usual proportions of a terminal font.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

ChafaPixelMode pixelMode(GraphicsKind kind) {
  switch (kind) {
    case GraphicsKind::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case GraphicsKind::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case GraphicsKind::Iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case GraphicsKind::Symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Pixel images carry their own colours, so the depth matters only for symbols. The 240-colour mode
// leaves out the first 16 entries of the table, as nearestXterm256 does.
ChafaCanvasMode canvasMode(GraphicsKind kind, ColourDepth depth) {
  if (kind != GraphicsKind::Symbols) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (depth) {
    case ColourDepth::TrueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Xterm256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::Ansi16: break;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

// `frame` scaled to width × height by repeating pixels.
std::vector<std::uint8_t> scaleNearest(const render::Frame& frame, int width, int height) {
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 3);
  std::uint8_t* pixel = out.data();
  for (int y = 0; y < height; ++y) {
    // The 64-bit product cannot overflow, and as y stays below height the source row stays inside
    // the frame: 200 rows scaled to 400 map y = 399 to row 199.
    const int sy = int(std::int64_t(y) * frame.height / height);
    const std::uint8_t* row = frame.rgb.data() + std::size_t(sy) * std::size_t(frame.width) * 3;
    for (int x = 0; x < width; ++x) {
      const int sx = int(std::int64_t(x) * frame.width / width);
      std::memcpy(pixel, row + std::size_t(sx) * 3, 3);
      pixel += 3;
    }
  }
  return out;
}

}  // namespace

// Holds one reference to each chafa object for as long as the view lives. The null checks let it
// be destroyed before both are filled in.
struct PictureView::Chafa {
  ChafaTermInfo* termInfo = nullptr;
  ChafaSymbolMap* symbols = nullptr;
  ~Chafa() {
    if (termInfo) chafa_term_info_unref(termInfo);
    if (symbols) chafa_symbol_map_unref(symbols);
  }
};

// A recognised value of the variable wins without a look at the terminal; any other value falls
// through to detection. Kitty is preferred to iTerm2, and sixel comes last, resting on the
// terminal's own answer rather than on chafa's database.
GraphicsKind detectGraphics(const TerminalAnswers& answers) {
  if (const char* forced = std::getenv("TROLLDYP_TERMINAL_GRAPHICS")) {
    const std::string_view f(forced);
    if (f == "symbols") return GraphicsKind::Symbols;
    if (f == "sixel") return GraphicsKind::Sixel;
    if (f == "kitty") return GraphicsKind::Kitty;
    if (f == "iterm2") return GraphicsKind::Iterm2;
  }
  gchar** environment = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  g_strfreev(environment);
  GraphicsKind kind = GraphicsKind::Symbols;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    kind = GraphicsKind::Kitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
    kind = GraphicsKind::Iterm2;
  else if (answers.sixel) kind = GraphicsKind::Sixel;
  chafa_term_info_unref(info);
  return kind;
}

PictureGeometry pictureGeometry(GraphicsKind kind, const tty::Size& size, int cellWidth,
                                int cellHeight) {
  // If either measure is missing both are replaced, so that the cell keeps sensible proportions.
  if (cellWidth <= 0 || cellHeight <= 0) {
    cellWidth = kDefaultCellWidth;
    cellHeight = kDefaultCellHeight;
  }
  // Pixel images leave the last row free, as a terminal may scroll when an image reaches the
  // bottom line.
  const int usableRows = kind == GraphicsKind::Symbols ? size.rows : size.rows - 1;
  PictureGeometry g;
  // The largest width in pixels whose 4:3 height fits.
  const int widthPixels = std::min(size.columns * cellWidth, usableRows * cellHeight * 4 / 3);
  // With 80 × 25 cells of 10 × 20 pixels, sixels have 24 rows: min(800, 480 × 4 / 3) = 640 pixels,
  // so 64 columns and 24 rows. Symbols use all 25 rows: 666 pixels, cut to 66 columns. The inner
  // max keeps clamp's bounds in order when the terminal reports no size.
  g.columns = std::clamp(widthPixels / cellWidth, 1, std::max(size.columns, 1));
  // Half a cell is added so that the height rounds to the nearest row, where the width rounds
  // down.
  g.rows =
      std::clamp((widthPixels * 3 / 4 + cellHeight / 2) / cellHeight, 1, std::max(usableRows, 1));
  g.pixelWidth = g.columns * cellWidth;
  g.pixelHeight = g.rows * cellHeight;
  return g;
}

PictureView::PictureView(GraphicsKind kind, ColourDepth depth, int cellWidth, int cellHeight)
    : kind_(kind),
      depth_(depth),
      cellWidth_(cellWidth > 0 ? cellWidth : kDefaultCellWidth),
      cellHeight_(cellHeight > 0 ? cellHeight : kDefaultCellHeight),
      chafa_(std::make_unique<Chafa>()) {
  gchar** environment = g_get_environ();
  ChafaTermDb* db = chafa_term_db_get_default();
  chafa_->termInfo = chafa_term_db_detect(db, environment);
  g_strfreev(environment);
  // Sequences the detected entry lacks (sixels in a terminal that answered DA1 with them) come
  // from chafa's generic entry.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(chafa_->termInfo, fallback);
  chafa_term_info_unref(fallback);
  chafa_->symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      chafa_->symbols,
      ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  // Removal must follow the addition, since the tags overlap. A wide symbol would take two cells
  // and push the rest of its row aside.
  chafa_symbol_map_remove_by_tags(chafa_->symbols,
                                  ChafaSymbolTags(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD));
}

// Defined here because deleting chafa_ needs the complete type Chafa.
PictureView::~PictureView() = default;

void PictureView::show(const render::Frame& frame, const tty::Size& size, std::string& out,
                       const std::optional<CornerMarks>& marks) {
  // The marks count as part of the picture: when they move or go, the whole picture is sent again,
  // which covers the cells they were drawn in.
  if (frame.width == shown_.width && frame.height == shown_.height && frame.rgb == shown_.rgb &&
      size.columns == shownSize_.columns && size.rows == shownSize_.rows && marks == shownMarks_)
    return;
  shownMarks_ = marks;
  const PictureGeometry g = pictureGeometry(kind_, size, cellWidth_, cellHeight_);
  if (kind_ == GraphicsKind::Sixel) {
    const std::vector<std::uint8_t> scaled = scaleNearest(frame, g.pixelWidth, g.pixelHeight);
    std::string image;
    // When the encoder returns false, nothing has been added to out yet, and chafa below prints
    // the sixels instead.
    if (appendSixelImage(image, scaled, g.pixelWidth, g.pixelHeight)) {
      out += "\x1b[0m\x1b[H" + image;
      shown_ = frame;
      shownSize_ = size;
      return;
    }
  }

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, g.columns, g.rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth_, cellHeight_);
  chafa_canvas_config_set_pixel_mode(config, pixelMode(kind_));
  chafa_canvas_config_set_canvas_mode(config, canvasMode(kind_, depth_));
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_symbol_map(config, chafa_->symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);

  // The frame goes in at its own size and chafa scales it to the canvas. Rows are packed, three
  // bytes a pixel with no padding.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, frame.rgb.data(), frame.width,
                               frame.height, frame.width * 3);
  GString* printed = chafa_canvas_print(canvas, chafa_->termInfo);
  chafa_canvas_unref(canvas);

  out += "\x1b[0m\x1b[H";
  // Kitty keeps every image it was sent: the one drawn before goes first.
  if (kind_ == GraphicsKind::Kitty) out += "\x1b_Ga=d\x1b\\";
  if (kind_ == GraphicsKind::Symbols) {
    // Rows one by one, each from its own first column.
    std::string_view text(printed->str, printed->len);
    int row = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      // Addressing each row avoids relying on the newline, which in a raw terminal moves down
      // without returning to the first column. The newline itself is not sent.
      out += "\x1b[" + std::to_string(row + 1) + "H";
      out.append(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
      ++row;
    }
    if (marks) showCornerCells(frame, g, *marks, out);
    out += "\x1b[0m";
  } else {
    out.append(printed->str, printed->len);
  }
  // TRUE frees the characters as well, so this has to come after the last use of the text.
  g_string_free(printed, TRUE);
  shown_ = frame;
  shownSize_ = size;
}

void PictureView::showCornerCells(const render::Frame& frame, const PictureGeometry& g,
                                  const CornerMarks& marks, std::string& out) const {
  // Marks each corner by painting a whole cell, a space on the mark's colour, as symbols cannot
  // show a single pixel. It must run after the rows are written, or they would cover the marks.
  if (frame.width <= 0 || frame.height <= 0) return;
  for (const int y : {marks.top, marks.bottom})
    for (const int x : {marks.left, marks.right}) {
      // Each corner is tested alone, so a rectangle partly outside the frame still shows the
      // corners inside it, and frame.at gets only valid positions.
      if (x < 0 || x >= frame.width || y < 0 || y >= frame.height) continue;
      // Scales a pixel to its cell: with 640 pixels over 64 columns, x = 639 gives column 63, sent
      // as 64 because the terminal counts from 1.
      const int column = int(std::int64_t(x) * g.columns / frame.width);
      const int row = int(std::int64_t(y) * g.rows / frame.height);
      // The corner pixel is the mark's own: the picture's colour there, inverted.
      std::string colour;
      appendColour(colour, depth_, frame.at(x, y), true);
      out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H\x1b[0;" +
             colour + "m ";
    }
}

}  // namespace frontend::terminal
