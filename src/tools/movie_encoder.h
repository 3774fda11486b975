// The outputs of a movie behind one small interface: an animated GIF (giflib), a WebM or MP4 video
// (libavcodec and libavformat), a folder of PNG frames (libpng). Each library is used in its own
// file (movie_gif.cpp, movie_video.cpp, movie_png_frames.cpp) and nowhere else.
//
// Frames arrive as colour indices of the EGA default palette and leave scaled by whole pixels (and
// stretched to 4:3 by repeating rows, as `trolldyp render` does), so the EGA pixels stay sharp.
// The output is built under a temporary name beside its final one and takes that name at
// commit(); an encoder destroyed before it leaves nothing behind.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/scaled_rows.h"

namespace tools {

enum class MovieFormat { Gif, WebM, Mp4, PngFolder };

// The format an output's name asks for: .gif, .webm, .mp4 (any case); a name ending in '/', naming
// a folder, or without an extension: a folder of PNG frames. Nothing for another extension.
std::optional<MovieFormat> movieFormatOf(const std::string& path);

// How the frames are shown: computed at width × height, stretched to 4:3 or not, then each pixel
// made scale × scale pixels.
struct FrameLayout {
  int width = 0;
  int height = 0;
  bool fourThree = false;
  int scale = 1;
};

// The rows of a frame as an output shows them.
class FrameScaler {
 public:
  explicit FrameScaler(const FrameLayout& layout);

  int outWidth() const { return rows_.outWidth(); }
  int outHeight() const { return rows_.outHeight(); }

  // Output row y of a frame (width × height indices, the top row first), the rows of a frame asked
  // for in order; valid until the next call.
  const std::uint8_t* row(const std::uint8_t* frame, int y);

 private:
  FrameLayout layout_;
  ScaledRows rows_;
  std::vector<std::uint8_t> line_;
  const std::uint8_t* widenedFrom_ = nullptr;  // the source row line_ holds widened
  int lastRow_ = -1;                           // the output row asked for last
};

class MovieEncoder {
 public:
  virtual ~MovieEncoder() = default;
  // The next frame: layout.width × layout.height colour indices 0..15. Throws ToolFailure.
  virtual void addFrame(const std::uint8_t* frame) = 0;
  // After the last frame: completes the output under its temporary name. Throws ToolFailure.
  virtual void finish() = 0;
  // Gives the completed output its name. Throws ToolFailure.
  virtual void commit() = 0;
};

// The parameters every encoder gets.
struct MovieOutput {
  std::string path;
  FrameLayout layout;
  int fps = 25;
  int frames = 0;        // frames the movie will have
  unsigned threads = 1;  // threads a video encoder may use
};

// Opens the output (throws ToolFailure when it cannot be written, or the library lacks the
// encoder the format needs), so that a fault shows before any frame is computed.
std::unique_ptr<MovieEncoder> openMovieEncoder(MovieFormat format, const MovieOutput& output);

// The encoders, each in its own file.
std::unique_ptr<MovieEncoder> openGifEncoder(const MovieOutput& output);
std::unique_ptr<MovieEncoder> openVideoEncoder(const MovieOutput& output, bool webm);
std::unique_ptr<MovieEncoder> openPngFramesEncoder(const MovieOutput& output);

}  // namespace tools
