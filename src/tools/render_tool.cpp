// trolldyp render: the picture of a window at any size, as a PNG or (at 640 × 350) as the
// picture file the program's save command writes; and --resume, which computes the rows a saved
// picture still lacks.

#include <string>
#include <thread>

#include "picture/picture.h"
#include "picture/pixel_steps.h"
#include "picture/render_rows.h"
#include "tools/band_renderer.h"
#include "tools/png_stream.h"
#include "tools/progress.h"
#include "tools/scaled_rows.h"
#include "tools/tool_cli.h"
#include "tools/tool_common.h"
#include "tools/tool_machine.h"
#include "tools/tools.h"

namespace tools {

namespace {

// The same numbers stand as text in runRender(), whose parsed --window replaces this value for a
// new picture; change both together.
constexpr PlaneWindow kDefaultWindow{-2.11, 1.12, -1.25, 1.25};

// The options once parsed. A resumed run reads only threads, quiet, output and resume from here,
// because its window and limit belong to the saved picture.
struct RenderRequest {
  PlaneWindow window = kDefaultWindow;
  std::int16_t maxIter = 320;
  PixelSize size{kPictureColumns, kPictureRows};
  unsigned threads = 1;
  bool fourThree = false;
  bool quiet = false;
  std::string output;
  std::string resume;
};

// Each row as it comes, into the PNG (when one is written) and the progress line; Ctrl-C stops
// after the row.
class ToolRows final : public RowSink {
 public:
  // `png` and `scaled` go together, both null or both set, since take() tests only `png`. They are
  // borrowed and must outlive this object.
  ToolRows(int totalRows, int firstRow, bool quiet, PngStream* png, ScaledRows* scaled)
      : progress_(totalRows, quiet, "rows", firstRow), png_(png), scaled_(scaled) {}

  bool takeRow(int row, const RowColours& colours) override { return take(row, colours.data()); }
  bool take(int row, const std::uint8_t* colours) {
    if (png_) scaled_->push(colours, *png_);
    // Rows count from 0 while progress counts rows complete: row 349 makes 350 of 350.
    progress_.update(row + 1);
    // The flag is read after the row has been delivered, so a stop falls between rows.
    return !InterruptRequest::raised();
  }
  void end() { progress_.end(); }

 private:
  ProgressLine progress_;
  PngStream* png_;
  ScaledRows* scaled_;
};

// Computes rows linesDone .. 349 of the picture record through the program's own row loop, as the
// rendering pass does, each row also handed to `png` when given. Returns false when Ctrl-C
// stopped it; linesDone counts the rows complete.
bool renderPictureRows(const RenderRequest& request, PngStream* png, ScaledRows* scaled) {
  // Ctrl-C may have come while the tool was setting up; then no row is started and linesDone stays
  // as it was.
  if (InterruptRequest::raised()) return false;
  // The window comes from the picture record, not from the request, so a resumed picture goes on
  // with the window it was begun with.
  const PixelSteps steps = pixelSteps(picture.xMin, picture.xMax, picture.yMin, picture.yMax);
  // linesDone serves as the first row of this run, which keeps rows from an earlier run out of the
  // pace. The object dies on return, which ends the progress line before a caller prints its
  // message.
  ToolRows rows(kPictureRows, picture.linesDone, request.quiet, png, scaled);
  renderRows(steps, request.threads, rows);
  // Judged by the rows done and not by the interrupt flag, so Ctrl-C during the last row still
  // gives a complete picture.
  return picture.linesDone == kPictureRows;
}

// After Ctrl-C: the picture file holds the rows done; a PNG is not written.
int stoppedWith(const std::string& output) {
  // linesDone is a count: 120 means that rows 0 to 119 are in the file.
  printError("stopped after row " + std::to_string(picture.linesDone) + " of 350; " + output +
             " holds the rows done (--resume goes on)");
  return exitcode::kInterrupted;
}

// Used where the PNG is given up: the callers return from here without having called finish() on
// it.
int stoppedWithout(const std::string& output) {
  printError("stopped; " + output + " was not written");
  return exitcode::kInterrupted;
}

int renderResume(const RenderRequest& request) {
  // Without -o the resumed picture is written over the file it was read from.
  const std::string output = request.output.empty() ? request.resume : request.output;
  bootToolMachine(request.threads);
  const PictureFileReport report = readPictureFile(request.resume);
  // failFile() throws, so a file that cannot be read is neither computed on nor written over.
  if (report.error) failFile(request.resume + ": " + programMessage(report.error));
  const bool complete = renderPictureRows(request, nullptr, nullptr);
  // Written before the result is looked at, because an interrupted run must keep its rows for the
  // next --resume.
  writePictureFile(output);
  return complete ? exitcode::kDone : stoppedWith(output);
}

// Renders at 640 × 350 through the global picture record, which must hold the window and the limit
// before renderPictureRows() reads them. A picture file is written from the record afterwards,
// while a PNG receives its rows as they are computed.
int renderProgramSize(const RenderRequest& request, bool toPicture) {
  bootToolMachine(request.threads);
  clearPicture();
  picture.xMin = request.window.xMin;
  picture.xMax = request.window.xMax;
  picture.yMin = request.window.yMin;
  picture.yMax = request.window.yMax;
  picture.maxIter = request.maxIter;
  if (toPicture) {
    const bool complete = renderPictureRows(request, nullptr, nullptr);
    writePictureFile(request.output);
    return complete ? exitcode::kDone : stoppedWith(request.output);
  }
  // ScaledRows numbers the rows it receives from 0, so this path depends on a cleared picture
  // whose loop starts at the top row. A resumed picture therefore passes no PNG.
  ScaledRows scaled(kPictureColumns, kPictureRows, request.fourThree, 1);
  PngStream png(request.output, scaled.outWidth(), scaled.outHeight(), PngStream::Kind::EgaColours);
  if (!renderPictureRows(request, &png, &scaled)) return stoppedWithout(request.output);
  png.finish();
  return exitcode::kDone;
}

// Renders a PNG of a size other than the program's own. The rows come from a BandRenderer and the
// picture record is not used, so an interrupted run has nothing to resume from.
int renderAnySize(const RenderRequest& request) {
  const int width = request.size.width, height = request.size.height;
  const RowWindow window = toolRowWindow(request.window, request.maxIter, width, height);
  ScaledRows scaled(width, height, request.fourThree, 1);
  // Its data compressed on as many threads as compute the rows, while they are computed.
  PngStream png(request.output, scaled.outWidth(), scaled.outHeight(), PngStream::Kind::EgaColours,
                request.threads);
  ToolRows taken(height, 0, request.quiet, &png, &scaled);
  {
    // The inner block destroys the renderer before the PNG is finished.
    BandRenderer rows(window, width, height, request.threads);
    bool goOn = !InterruptRequest::raised();
    // Rows are asked for strictly from the top, the order in which ScaledRows::push() counts them.
    for (int r = 0; r < height && goOn; ++r) goOn = taken.take(r, rows.row(r));
    if (!goOn) {
      // Ended by hand, since the destructor would run only after stoppedWithout() had printed its
      // message onto the progress line.
      taken.end();
      return stoppedWithout(request.output);
    }
  }
  taken.end();
  png.finish();
  return exitcode::kDone;
}

}  // namespace

// Parses the options, settles --resume first, then checks the remaining values and picks a
// renderer by size. Each failUsage() throws, so a later step can rely on the checks before it, and
// rendering starts only when all have passed.
int runRender(int argc, char** argv) {
  CLI::App app{
      "The picture of a window as a PNG, or at 640 x 350 as the program's picture file (.TDP); "
      "--resume computes the rows a saved picture lacks.",
      "trolldyp render"};
  setUpToolApp(app);
  RenderRequest request;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the number is not known; one thread is used then.
  request.threads = cores > 0 ? cores : 1;
  std::string window = "-2.11,1.12,-1.25,1.25";
  // Parsed as an int, so that a value over 32767 meets the range check before it is narrowed to 16
  // bits.
  int maxIter = 320;
  std::string size = "640x350";
  std::string aspect = "square";
  CLI::Option* windowOption =
      app.add_option("--window", window, "The plane's window X1,X2,Y1,Y2")->capture_default_str();
  CLI::Option* maxIterOption = app.add_option("--max-iter", maxIter, "Iteration limit, 1..32767")
                                   ->check(CLI::Range(1, 32767))
                                   ->capture_default_str();
  CLI::Option* sizeOption =
      app.add_option("--size", size, "Width x height in pixels, each 1..32768 (a .TDP: 640x350)")
          ->capture_default_str();
  app.add_option("--threads", request.threads, "Threads that compute rows")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
  // The option is kept so that count() can tell a given --aspect from the default: even an
  // explicit "square" is refused for a .TDP.
  CLI::Option* aspectOption =
      app.add_option("--aspect", aspect,
                     "PNG: 4:3 stretches to the monitor's proportions (640 x 350 becomes 640 x "
                     "480); square: raw pixels")
          ->check(CLI::IsMember({"4:3", "square"}))
          ->capture_default_str();
  app.add_flag("--quiet", request.quiet, "No progress line on standard error");
  CLI::Option* outputOption =
      app.add_option("-o,--output", request.output, "OUT.png or OUT.TDP (with --resume: OUT.TDP)");
  CLI::Option* resumeOption = app.add_option(
      "--resume", request.resume,
      "Computes the rows a saved picture lacks and writes it back (or to -o) as version 2");
  // These four are settled by the saved picture, so the parser rejects them beside --resume.
  for (CLI::Option* option : {windowOption, maxIterOption, sizeOption, aspectOption})
    resumeOption->excludes(option);
  if (const auto code = parseToolLine(app, argc, argv)) return *code;

  // From here on Ctrl-C stops the tool after the row being computed.
  const InterruptRequest interrupt;
  // Handled before the check for --output, which a resumed run may leave out.
  if (!request.resume.empty()) {
    if (!request.output.empty() && !hasExtension(request.output, ".tdp"))
      failUsage("with --resume, -o takes a .TDP file, not \"" + request.output + "\"");
    return renderResume(request);
  }
  if (outputOption->count() == 0) failUsage("--output is required: OUT.png or OUT.TDP");
  const auto plane = parseWindow(window);
  if (!plane) failUsage("--window takes four finite numbers X1,X2,Y1,Y2, not \"" + window + "\"");
  const auto pixels = parseSize(size);
  if (!pixels) failUsage("--size takes WxH with each part 1..32768, not \"" + size + "\"");
  request.window = *plane;
  // Fits, as the option accepts only 1 to 32767.
  request.maxIter = static_cast<std::int16_t>(maxIter);
  request.size = *pixels;
  request.fourThree = aspect == "4:3";
  const bool toPicture = hasExtension(request.output, ".tdp");
  if (!toPicture && !hasExtension(request.output, ".png"))
    failUsage("-o takes a .png or .TDP file, not \"" + request.output + "\"");
  // The size alone decides the path: a 640 × 350 PNG also goes through the program's own row loop,
  // while 641 × 350 goes to renderAnySize().
  const bool programSize =
      request.size.width == kPictureColumns && request.size.height == kPictureRows;
  if (toPicture && !programSize) failUsage("a .TDP picture is 640x350, not " + size);
  // A picture file holds the program's 640 × 350 rows; only a PNG is stretched.
  if (toPicture && aspectOption->count() > 0)
    failUsage("--aspect is for a PNG; a .TDP picture is the program's 640x350 rows");
  if (programSize) return renderProgramSize(request, toPicture);
  return renderAnySize(request);
}

}  // namespace tools
