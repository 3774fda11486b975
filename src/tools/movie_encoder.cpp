/*
 * Chooses a movie's format from its output path, opens the matching encoder, and turns frames into
 * output rows. The scaler maps each output row back to a frame row and repeats its pixels
 * sideways. It keeps the last widened row, so the rows of a frame must be asked for from the top
 * down.
 */
#include "tools/movie_encoder.h"

#include <sys/stat.h>

namespace tools {

std::optional<MovieFormat> movieFormatOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (path.back() == '/') return MovieFormat::PngFolder;
  struct stat info {};
  // An existing folder wins over its extension: a directory called clip.gif gets PNG frames.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return MovieFormat::PngFolder;
  if (hasExtension(path, ".gif")) return MovieFormat::Gif;
  if (hasExtension(path, ".webm")) return MovieFormat::WebM;
  if (hasExtension(path, ".mp4")) return MovieFormat::Mp4;
  const std::size_t slash = path.rfind('/');
  // Only the last path component counts, so the dot in v1.2/clip is no extension.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A leading dot names a hidden file, not an extension.
  if (name.find('.', 1) == std::string::npos) return MovieFormat::PngFolder;
  return std::nullopt;
}

FrameScaler::FrameScaler(const FrameLayout& layout)
    : layout_(layout),
      rows_(layout.width, layout.height, layout.fourThree, layout.scale),
      line_(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.scale)) {}

const std::uint8_t* FrameScaler::row(const std::uint8_t* frame, int y) {
  // The division undoes the vertical scale: at scale 3, output rows 0 to 2 all share unscaled row
  // 0.
  const int source = rows_.sourceRow(y / layout_.scale);
  const std::uint8_t* from =
      frame + static_cast<std::size_t>(source) * static_cast<std::size_t>(layout_.width);
  // Unscaled rows are not copied: the pointer leads into the caller's frame.
  if (layout_.scale == 1) return from;
  // A row asked again, or an earlier one, begins another frame, which may lie in the same memory.
  if (y <= lastRow_) widenedFrom_ = nullptr;
  lastRow_ = y;
  // Rows repeated by the scale or the stretch reuse line_ as it stands.
  if (from != widenedFrom_) {
    const auto scale = static_cast<std::size_t>(layout_.scale);
    for (std::size_t x = 0; x < static_cast<std::size_t>(layout_.width); ++x)
      for (std::size_t i = 0; i < scale; ++i) line_[x * scale + i] = from[x];
    widenedFrom_ = from;
  }
  return line_.data();
}

std::unique_ptr<MovieEncoder> openMovieEncoder(MovieFormat format, const MovieOutput& output) {
  switch (format) {
    case MovieFormat::Gif: return openGifEncoder(output);
    case MovieFormat::WebM: return openVideoEncoder(output, true);
    case MovieFormat::Mp4: return openVideoEncoder(output, false);
    case MovieFormat::PngFolder: return openPngFramesEncoder(output);
  }
  return nullptr;
}

}  // namespace tools
