// trolldyp movie: a zoom movie whose every frame is the program's exact picture of its window, on
// the smooth pan-and-zoom path from one window to another, through a list of windows, or along
// the pictures a session computed; as an animated GIF, a WebM or MP4 video, or a folder of PNGs.

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/movie_encoder.h"
#include "tools/movie_frames.h"
#include "tools/movie_keylog.h"
#include "tools/movie_plan.h"
#include "tools/movie_windows.h"
#include "tools/progress.h"
#include "tools/tool_cli.h"
#include "tools/tool_common.h"
#include "tools/tool_machine.h"
#include "tools/tools.h"

namespace tools {

namespace {

// The first window when --to comes without --from. The help text of --from spells out the same
// four numbers, so the two must change together.
constexpr PlaneWindow kDefaultWindow{-2.11, 1.12, -1.25, 1.25};
// The most frames a movie has, and the most pixels a frame (frames are held whole while encoded).
constexpr long kMostFrames = 1000000;
// The limit is on the area before --scale, not on either side: 32768 x 2048 is exactly this many
// pixels and passes.
constexpr long long kMostFramePixels = 8192LL * 8192LL;
// GIF delays are hundredths of a second, and players slow down delays below two.
constexpr int kMostGifFps = 50;

// What the command line asks for. CLI11 writes some fields directly, runMovie converts others from
// text after parsing, and checkRequest settles format and scale last, so makeMovie must get the
// request only after that.
struct MovieRequest {
  // Empty is not the same as the default window: movieWindows puts the default in only when --to
  // is given, so a path file, pictures or a key log start at their own first window.
  std::optional<PlaneWindow> from;
  std::optional<PlaneWindow> to;
  std::string path;
  std::string keylog;
  std::vector<std::string> pictures;
  double seconds = 10;
  int fps = 25;
  PixelSize size{640, 350};
  std::optional<LimitSchedule> schedule;
  bool fourThree = false;
  // Empty until checkRequest picks the default, which depends on the output's format.
  std::optional<int> scale;
  unsigned threads = 1;
  std::string windows;
  bool quiet = false;
  std::string output;
  MovieFormat format = MovieFormat::Gif;
};

// A window given on the command line: four finite numbers that make a movie's window.
PlaneWindow optionWindow(const std::string& option, const std::string& text) {
  // The text is checked twice: parseWindow for its form, then movieWindowFault for edges out of
  // order or a size beyond a double. MoviePlan expects windows that have passed the second check.
  const auto window = parseWindow(text);
  if (!window) failUsage("movie: " + option + " must be four finite numbers X1,X2,Y1,Y2: " + text);
  const std::string fault = movieWindowFault(*window);
  if (!fault.empty()) failUsage("movie: " + option + " " + text + " has " + fault);
  return *window;
}

// Reads one limit from `text`; `whole` is the full option value, used only in the message. The
// parse must reach the end of the text, so "300x" is refused, as is an empty part. 32767 is the
// most that the 16-bit MovieFrame::maxIter holds.
int limitValue(std::string_view text, const std::string& whole) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > 32767)
    failUsage("movie: --max-iter must be N or A..B, each a whole number 1..32767: " + whole);
  return value;
}

// "100..2000" splits at position 3 into 100 and 2000, while "100.." leaves an empty second part,
// which limitValue refuses. A lone N becomes a schedule from N to N, which overrides the windows'
// own limits with a constant. A may be larger than B.
LimitSchedule limitSchedule(const std::string& text) {
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    const int n = limitValue(text, text);
    return LimitSchedule{n, n};
  }
  return LimitSchedule{limitValue(std::string_view(text).substr(0, dots), text),
                       limitValue(std::string_view(text).substr(dots + 2), text)};
}

// Takes only the header's window and limit from a picture file. Faults here go to failFile, not
// failUsage, because the command line itself was well formed.
PathWindow pictureWindow(const std::string& path) {
  const PictureFileReport report = readPictureFile(path);
  if (report.error) failFile(path + ": " + programMessage(report.error));
  const FileHeader& h = report.header;
  const PlaneWindow window{h.xMin, h.xMax, h.yMin, h.yMax};
  const std::string fault = movieWindowFault(window);
  if (!fault.empty()) failFile(path + ": its window has " + fault);
  // Without this check limitBetween would quietly raise such a limit to 1.
  if (h.maxIter < 1) failFile(path + ": its limit " + std::to_string(h.maxIter) + " is below 1");
  return PathWindow{window, h.maxIter};
}

// The movie's windows, from whichever source the command line names; --from first when given.
std::vector<PathWindow> movieWindows(const MovieRequest& request) {
  // The order of this list is the order of the movie. checkRequest has let through just one source
  // besides --from, so at most one of the blocks below adds to what --from began.
  std::vector<PathWindow> windows;
  // A window from --from or --to has no limit of its own; without a schedule MoviePlan gives it
  // kDefaultMaxIter.
  if (request.from || request.to)
    windows.push_back(PathWindow{request.from.value_or(kDefaultWindow), std::nullopt});
  if (request.to) windows.push_back(PathWindow{*request.to, std::nullopt});
  if (!request.path.empty()) {
    const std::vector<PathWindow> listed = readPathFile(request.path);
    windows.insert(windows.end(), listed.begin(), listed.end());
    // The count includes the --from window, so a file with a single window is enough beside
    // --from.
    if (windows.size() < 2)
      failFile(request.path + ": a movie needs two windows, and the file gives " +
               std::to_string(listed.size()));
  }
  for (const std::string& picture : request.pictures) windows.push_back(pictureWindow(picture));
  if (!request.pictures.empty() && windows.size() < 2)
    failUsage("movie: a movie needs two windows: another picture file, or --from");
  if (!request.keylog.empty()) {
    const std::vector<std::uint16_t> keys = readKeyLog(request.keylog);
    const std::vector<PathWindow> computed = replayKeyLog(keys, request.threads);
    // An interrupted replay may have given too few windows, which is no fault of the key log. The
    // list goes back as it is, and makeMovie tests for the interrupt before it uses it.
    if (InterruptRequest::raised()) return windows;
    windows.insert(windows.end(), computed.begin(), computed.end());
    if (windows.size() < 2)
      failFile(request.keylog + ": the session computed " + std::to_string(computed.size()) +
               " picture" + (computed.size() == 1 ? "" : "s") + "; a movie needs two windows");
  }
  return windows;
}

int stoppedWithout(const std::string& output) {
  printError("movie: stopped; " + output + " was not written");
  return exitcode::kInterrupted;
}

int makeMovie(const MovieRequest& request) {
  const std::vector<PathWindow> windows = movieWindows(request);
  if (InterruptRequest::raised()) return stoppedWithout(request.output);
  // The same product that checkRequest has held between 2 and kMostFrames, so it fits an int.
  const int frames = static_cast<int>(std::lround(request.seconds * request.fps));
  // MoviePlan asserts this, since each window needs a frame of its own: 0.2 seconds at 25 frames a
  // second give 5 frames, too few for 6 windows. It can only be tested here, once the sources have
  // been read and the windows counted.
  if (frames < static_cast<int>(windows.size()))
    failUsage("movie: " + std::to_string(frames) + " frames cannot show " +
              std::to_string(windows.size()) +
              " windows a frame each (longer --seconds or higher --fps)");
  const MoviePlan plan(windows, frames, request.schedule, request.size.height);

  MovieOutput output;
  output.path = request.output;
  output.layout = FrameLayout{request.size.width, request.size.height, request.fourThree,
                              request.scale.value_or(1)};
  output.fps = request.fps;
  output.frames = frames;
  output.threads = request.threads;
  // Opened before any frame is computed, so that an output that cannot be written, such as a PNG
  // folder with other files in it, ends the run before the long work.
  const std::unique_ptr<MovieEncoder> encoder = openMovieEncoder(request.format, output);
  std::unique_ptr<WindowsFile> windowList;
  if (!request.windows.empty()) {
    windowList = std::make_unique<WindowsFile>(request.windows);
    // The plan works out a frame's window without computing its picture, so the whole list can be
    // written first. It takes its final name only at commit, after the last frame.
    for (int i = 0; i < frames; ++i) windowList->add(plan.frame(i));
    windowList->finish();
  }

  ProgressLine progress(frames, request.quiet, "frames");
  {
    MovieFrames computed(plan, request.size.width, request.size.height, request.threads);
    for (int i = 0; i < frames; ++i) {
      // Tested once before each frame, so a frame under way is completed first. Returning here
      // destroys the encoder uncommitted; the PNG encoder then removes its temporary folder, and
      // an earlier movie of that name stays as it was.
      if (InterruptRequest::raised()) {
        progress.end();
        return stoppedWithout(request.output);
      }
      encoder->addFrame(computed.frame(i));
      progress.update(i + 1);
    }
  }
  progress.end();
  // Both outputs are finished before either is committed, so a failure while completing the movie
  // leaves the window list uncommitted too.
  encoder->finish();
  if (windowList) windowList->commit();
  encoder->commit();
  return exitcode::kDone;
}

// The checks of the command line that CLI11 does not make; each fault is exit code 2.
void checkRequest(MovieRequest& request, int sources) {
  if (sources != 1)
    failUsage(
        "movie: name the windows one way: --to, --path, --from-keylog or picture files (.TDP)");
  if (request.output.empty())
    failUsage(
        "movie: --output is required (OUT.gif, OUT.webm, OUT.mp4 "
        "or a folder)");
  const auto format = movieFormatOf(request.output);
  if (!format)
    failUsage("movie: -o must name a .gif, .webm or .mp4 file or a folder (for PNG frames): " +
              request.output);
  request.format = *format;
  const bool video = *format == MovieFormat::WebM || *format == MovieFormat::Mp4;
  // 50 frames a second is a delay of 100 / 50 = 2 hundredths, the shortest that players keep to.
  if (*format == MovieFormat::Gif && request.fps > kMostGifFps)
    failUsage(
        "movie: a GIF shows at most 50 frames a second (its delays are hundredths of a "
        "second): --fps " +
        std::to_string(request.fps));
  // The ranges of the two options alone would allow 86400 x 120 = 10368000 frames, hence the
  // separate upper limit. The lower one is there because a movie shows at least two windows.
  const long frames = std::lround(request.seconds * request.fps);
  if (frames < 2) failUsage("movie: --seconds and --fps give fewer than two frames");
  if (frames > kMostFrames) failUsage("movie: --seconds and --fps give more than 1000000 frames");
  if (static_cast<long long>(request.size.width) * request.size.height > kMostFramePixels)
    failUsage("movie: a frame is at most 8192 x 8192 pixels (or as many in another shape)");
  // Must come before the scaler below, which reads the value. Doubling makes every size even, so a
  // video without --scale passes the even-size check whatever its --size.
  if (!request.scale) request.scale = video ? 2 : 1;
  // Built only to learn the output size, from the same layout makeMovie hands to the encoder, so
  // the checks below see the size after the 4:3 stretch and the scaling.
  const FrameScaler scaled(
      FrameLayout{request.size.width, request.size.height, request.fourThree, *request.scale});
  // GIF stores its width and height in 16 bits. A frame of 32768 x 2048 passes the pixel limit,
  // but at --scale 2 it would be 65536 wide and is refused here.
  if (*format == MovieFormat::Gif && (scaled.outWidth() > 65535 || scaled.outHeight() > 65535))
    failUsage("movie: a GIF is at most 65535 pixels wide and high, and " +
              std::to_string(scaled.outWidth()) + "x" + std::to_string(scaled.outHeight()) +
              " is not");
  if (video && (scaled.outWidth() % 2 != 0 || scaled.outHeight() % 2 != 0))
    failUsage("movie: a video's frames need an even width and height, and " +
              std::to_string(scaled.outWidth()) + "x" + std::to_string(scaled.outHeight()) +
              " is not (--scale 2 makes every size even)");
}

}  // namespace

int runMovie(int argc, char** argv) {
  CLI::App app{
      "A zoom movie, every frame the program's exact picture of its window: from one window to "
      "another (--to), through a list of windows (--path, or .TDP picture files), or along the "
      "pictures a session computed (--from-keylog); as an animated GIF, a WebM or MP4 video, or "
      "a folder of PNG frames.",
      "trolldyp movie"};
  setUpToolApp(app);
  MovieRequest request;
  // hardware_concurrency may return 0 when the count is unknown. This has to precede the --threads
  // option, whose help captures the value as its default.
  const unsigned cores = std::thread::hardware_concurrency();
  request.threads = cores > 0 ? cores : 1;
  // Texts that need parsing of their own wait here until the whole line is read. The size is
  // parsed even when not given, so this default is the one that counts, not the one in
  // MovieRequest.
  std::string from, to, size = "640x350", maxIter, aspect = "square";
  int scale = 0;
  CLI::Option* fromOption =
      app.add_option("--from", from,
                     "The first window X1,X2,Y1,Y2 (default: the program's -2.11,1.12,-1.25,1.25)");
  CLI::Option* toOption = app.add_option("--to", to, "The last window X1,X2,Y1,Y2");
  CLI::Option* pathOption = app.add_option(
      "--path", request.path,
      "A text file of windows, one X1,X2,Y1,Y2[,LIMIT] a line ('#' starts a comment line)");
  CLI::Option* keylogOption = app.add_option(
      "--from-keylog", request.keylog,
      "The key log of a session (TROLLDYP_KEYLOG=1 or TROLLDYP_LOG=keys), replayed: the windows "
      "of the pictures it computed");
  CLI::Option* picturesOption = app.add_option("pictures", request.pictures,
                                               "Picture files (.TDP): their windows and limits");
  app.add_option("--seconds", request.seconds, "Length of the movie in seconds")
      ->check(CLI::Range(0.001, 86400.0))
      ->capture_default_str();
  app.add_option("--fps", request.fps, "Frames a second (a GIF: at most 50)")
      ->check(CLI::Range(1, 120))
      ->capture_default_str();
  app.add_option("--size", size, "Width x height of the frames as computed, each 1..32768")
      ->capture_default_str();
  app.add_option("--max-iter", maxIter,
                 "Iteration limit N, or A..B: from A at the first window's width to B at the "
                 "last's, linear in the logarithm of the width (default: the windows' own limits, "
                 "else 320)");
  app.add_option("--aspect", aspect,
                 "4:3 stretches the frames to the monitor's proportions (640 x 350 becomes 640 x "
                 "480); square: raw pixels")
      ->check(CLI::IsMember({"4:3", "square"}))
      ->capture_default_str();
  CLI::Option* scaleOption =
      app.add_option("--scale", scale, "Each pixel as N x N pixels (default 1; 2 for a video)")
          ->check(CLI::Range(1, 16));
  app.add_option("--threads", request.threads, "Threads that compute the frames")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
  app.add_option("--windows", request.windows,
                 "Writes the frames' windows to this file, one X1,X2,Y1,Y2,LIMIT a line");
  app.add_flag("--quiet", request.quiet, "No progress line on standard error");
  app.add_option("-o,--output", request.output,
                 "OUT.gif, OUT.webm (VP9), OUT.mp4 (H.264), or a folder for PNG frames (a name "
                 "without extension, or ending in /)");
  // A value means the run ends here with that exit code.
  if (const auto code = parseToolLine(app, argc, argv)) return *code;

  // From here on Ctrl-C stops the tool after the frame being computed.
  const InterruptRequest interrupt;
  // Counts the ways of naming windows, not the windows: several picture files are one source, so
  // their count is reduced to 0 or 1.
  const int sources = static_cast<int>(toOption->count() + pathOption->count() +
                                       keylogOption->count() + (picturesOption->count() > 0));
  if (fromOption->count() > 0) request.from = optionWindow("--from", from);
  if (toOption->count() > 0) request.to = optionWindow("--to", to);
  // Comes before checkRequest, which would also refuse zero sources but with a message that does
  // not mention --from.
  if (fromOption->count() > 0 && sources == 0)
    failUsage(
        "movie: --from needs --to, --path or "
        "picture files");
  const auto pixels = parseSize(size);
  if (!pixels) failUsage("movie: --size must be WxH with each part 1..32768: " + size);
  request.size = *pixels;
  if (!maxIter.empty()) request.schedule = limitSchedule(maxIter);
  request.fourThree = aspect == "4:3";
  // Copied only when given, so that checkRequest can tell a missing --scale from --scale 1; the
  // initial 0 never reaches the request.
  if (scaleOption->count() > 0) request.scale = scale;
  checkRequest(request, sources);
  return makeMovie(request);
}

}  // namespace tools
