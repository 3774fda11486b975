// The animated GIF of a movie, through giflib: the 16 EGA colours as the global colour table (4-bit
// codes), every frame a whole image with the delay of its place in time (hundredths of a second,
// rounded so that the delays add up to the movie's length), looping for ever.
#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontend/render/colour.h"
#include "host/whole_file.h"
#include "picture/picture.h"
#include "tools/movie_encoder.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

// Bytes gathered before they are written (giflib hands them over a data block at a time).
constexpr std::size_t kWriteBuffer = std::size_t{1} << 16;

class GifEncoder : public MovieEncoder {
 public:
  explicit GifEncoder(const MovieOutput& output)
      : output_(host::Folder(), output.path), scaler_(output.layout), fps_(output.fps) {}

  // Starts the file (apart from the constructor, so that the destructor frees what it made when a
  // step fails).
  void start() {
    if (!output_.started()) failWrite(output_.path(), output_.error());
    buffer_.reserve(kWriteBuffer);
    line_.resize(static_cast<std::size_t>(scaler_.outWidth()));
    int error = 0;
    gif_ = EGifOpen(this, &GifEncoder::write, &error);
    if (!gif_) fail(error);
    EGifSetGifVersion(gif_, true);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
      const render::Rgb rgb = render::egaColour(defaultPalette[i]);
      colours[i] = GifColorType{rgb.r, rgb.g, rgb.b};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    if (!map) failFile("cannot write " + output_.path() + ": out of memory");
    const int described =
        EGifPutScreenDesc(gif_, scaler_.outWidth(), scaler_.outHeight(), 4, 0, map);
    GifFreeMapObject(map);
    if (described != GIF_OK) fail(gif_->Error);
    // The NETSCAPE2.0 application block: loop count 0, for ever.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK)
      fail(gif_->Error);
  }

  ~GifEncoder() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  void addFrame(const std::uint8_t* frame) override {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayOf(frames_++);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, 0, 0, scaler_.outWidth(), scaler_.outHeight(), false, nullptr) !=
            GIF_OK)
      fail(gif_->Error);
    // giflib masks the line it is given in place, so it gets a copy.
    for (int y = 0; y < scaler_.outHeight(); ++y) {
      std::memcpy(line_.data(), scaler_.row(frame, y), line_.size());
      if (EGifPutLine(gif_, line_.data(), scaler_.outWidth()) != GIF_OK) fail(gif_->Error);
    }
  }

  void finish() override {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK) fail(error);
    if (!flushRaw() || !output_.finish()) failWrite(output_.path(), output_.error());
  }

  void commit() override {
    if (!output_.commit()) failWrite(output_.path(), output_.error());
  }

 private:
  // The delay after frame i in hundredths of a second: the rounded times of the frame and the
  // next one apart, so that the delays never drift from the frame rate.
  int delayOf(int i) const {
    const auto at = [this](long frame) { return (200 * frame + fps_) / (2 * fps_); };
    return static_cast<int>(at(i + 1) - at(i));
  }

  static int write(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* self = static_cast<GifEncoder*>(gif->UserData);
    self->buffer_.insert(self->buffer_.end(), bytes, bytes + count);
    if (self->buffer_.size() >= kWriteBuffer && !self->flushRaw()) return 0;
    return count;
  }

  // Writes the gathered bytes; false when the file refused them.
  bool flushRaw() {
    if (!output_.write(
            std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size()))) {
      writeFailed_ = true;
      return false;
    }
    buffer_.clear();
    return true;
  }

  [[noreturn]] void fail(int error) {
    if (writeFailed_) failWrite(output_.path(), output_.error());
    const char* text = GifErrorString(error);
    failFile("cannot write " + output_.path() + ": " + (text ? text : "giflib failed"));
  }

  host::WholeFile output_;
  FrameScaler scaler_;
  int fps_;
  int frames_ = 0;
  GifFileType* gif_ = nullptr;
  std::vector<GifByteType> buffer_;
  std::vector<GifPixelType> line_;
  bool writeFailed_ = false;
};

}  // namespace

std::unique_ptr<MovieEncoder> openGifEncoder(const MovieOutput& output) {
  auto encoder = std::make_unique<GifEncoder>(output);
  encoder->start();
  return encoder;
}

}  // namespace tools
