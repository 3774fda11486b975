// The WebM (VP9) or MP4 (H.264) video of a movie, through libavcodec and libavformat.
//
// The frames are turned into 8-bit YUV 4:2:0 (BT.709, limited range, tagged so) from the EGA
// colours by a table, each chroma sample the mean of the 2 × 2 pixels it covers; the frames are
// scaled by whole pixels before, so with a scale of 2 each chroma sample covers one EGA pixel and
// the colours stay as sharp as the lightness. The encoders run in constant-quality mode.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/render/colour.h"
#include "picture/picture.h"
#include "tools/movie_encoder.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

struct Yuv {
  std::uint8_t y, u, v;
};

// The EGA default palette in BT.709 limited-range YUV.
std::array<Yuv, 16> yuvPalette() {
  std::array<Yuv, 16> table{};
  const auto byte = [](double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
  };
  for (int i = 0; i < 16; ++i) {
    const render::Rgb rgb = render::egaColour(defaultPalette[i]);
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    table[static_cast<std::size_t>(i)] = Yuv{byte(16 + 219 * y), byte(128 + 224 * (b - y) / 1.8556),
                                             byte(128 + 224 * (r - y) / 1.5748)};
  }
  return table;
}

std::string avMessage(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// The encoder of a container: by name first (the libraries Debian builds with), then any encoder
// of the codec.
const AVCodec* findEncoder(bool webm) {
  const AVCodec* codec = avcodec_find_encoder_by_name(webm ? "libvpx-vp9" : "libx264");
  if (!codec) codec = avcodec_find_encoder(webm ? AV_CODEC_ID_VP9 : AV_CODEC_ID_H264);
  return codec;
}

class VideoEncoder : public MovieEncoder {
 public:
  explicit VideoEncoder(const MovieOutput& output)
      : output_(output.path), scaler_(output.layout), palette_(yuvPalette()) {}

  // Opens the encoder and starts the file (apart from the constructor, so that what it made is
  // freed by the destructor when a step fails).
  void start(const MovieOutput& output, bool webm) {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = findEncoder(webm);
    if (!codec)
      failFile("cannot write " + output_.finalPath() + ": this system's libavcodec has no " +
               (webm ? "VP9" : "H.264") + " encoder");
    const std::string url = "file:" + output_.tempPath();
    check(avformat_alloc_output_context2(&format_, nullptr, webm ? "webm" : "mp4", url.c_str()));
    stream_ = avformat_new_stream(format_, nullptr);
    context_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!stream_ || !context_ || !packet_ || !frame_) check(AVERROR(ENOMEM));
    context_->width = scaler_.outWidth();
    context_->height = scaler_.outHeight();
    context_->time_base = AVRational{1, output.fps};
    context_->framerate = AVRational{output.fps, 1};
    context_->pix_fmt = AV_PIX_FMT_YUV420P;
    context_->color_range = AVCOL_RANGE_MPEG;
    context_->colorspace = AVCOL_SPC_BT709;
    context_->color_primaries = AVCOL_PRI_BT709;
    context_->color_trc = AVCOL_TRC_BT709;
    context_->thread_count = static_cast<int>(std::min(output.threads, 16u));
    if (format_->oformat->flags & AVFMT_GLOBALHEADER)
      context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (webm) {
      av_dict_set(&options, "crf", "24", 0);
      av_dict_set(&options, "b", "0", 0);
      av_dict_set(&options, "deadline", "good", 0);
      av_dict_set(&options, "cpu-used", "4", 0);
      av_dict_set(&options, "row-mt", "1", 0);
    } else {
      av_dict_set(&options, "crf", "18", 0);
      av_dict_set(&options, "preset", "fast", 0);
    }
    const int opened = avcodec_open2(context_, codec, &options);
    av_dict_free(&options);
    check(opened);
    check(avcodec_parameters_from_context(stream_->codecpar, context_));
    stream_->time_base = context_->time_base;
    frame_->format = context_->pix_fmt;
    frame_->width = context_->width;
    frame_->height = context_->height;
    frame_->color_range = context_->color_range;
    frame_->colorspace = context_->colorspace;
    frame_->color_primaries = context_->color_primaries;
    frame_->color_trc = context_->color_trc;
    check(av_frame_get_buffer(frame_, 0));
    check(avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE));
    AVDictionary* muxing = nullptr;
    if (!webm) av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(format_, &muxing);
    av_dict_free(&muxing);
    check(written);
    upper_.resize(static_cast<std::size_t>(scaler_.outWidth()));
  }

  ~VideoEncoder() override {
    if (format_ && format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    avcodec_free_context(&context_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
  }

  void addFrame(const std::uint8_t* frame) override {
    check(av_frame_make_writable(frame_));
    const int width = scaler_.outWidth();
    for (int y = 0; y < scaler_.outHeight(); y += 2) {
      const std::uint8_t* top = scaler_.row(frame, y);
      std::copy(top, top + width, upper_.begin());
      const std::uint8_t* bottom = scaler_.row(frame, y + 1);
      std::uint8_t* luma0 = frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0];
      std::uint8_t* luma1 = luma0 + frame_->linesize[0];
      std::uint8_t* cb = frame_->data[1] + static_cast<std::ptrdiff_t>(y / 2) * frame_->linesize[1];
      std::uint8_t* cr = frame_->data[2] + static_cast<std::ptrdiff_t>(y / 2) * frame_->linesize[2];
      for (int x = 0; x < width; x += 2) {
        const Yuv& a = palette_[upper_[x] & 15];
        const Yuv& b = palette_[upper_[x + 1] & 15];
        const Yuv& c = palette_[bottom[x] & 15];
        const Yuv& d = palette_[bottom[x + 1] & 15];
        luma0[x] = a.y;
        luma0[x + 1] = b.y;
        luma1[x] = c.y;
        luma1[x + 1] = d.y;
        cb[x / 2] = static_cast<std::uint8_t>((a.u + b.u + c.u + d.u + 2) / 4);
        cr[x / 2] = static_cast<std::uint8_t>((a.v + b.v + c.v + d.v + 2) / 4);
      }
    }
    frame_->pts = frames_++;
    check(avcodec_send_frame(context_, frame_));
    drain();
  }

  void finish() override {
    check(avcodec_send_frame(context_, nullptr));
    drain();
    check(av_write_trailer(format_));
    check(avio_closep(&format_->pb));
  }

  void commit() override { output_.commit(); }

 private:
  // Writes every packet the encoder has ready.
  void drain() {
    for (;;) {
      const int received = avcodec_receive_packet(context_, packet_);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      check(received);
      av_packet_rescale_ts(packet_, context_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      check(av_interleaved_write_frame(format_, packet_));
    }
  }

  void check(int result) {
    if (result < 0) failFile("cannot write " + output_.finalPath() + ": " + avMessage(result));
  }

  TempOutput output_;
  FrameScaler scaler_;
  std::array<Yuv, 16> palette_;
  AVFormatContext* format_ = nullptr;
  AVStream* stream_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  std::vector<std::uint8_t> upper_;
  std::int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<MovieEncoder> openVideoEncoder(const MovieOutput& output, bool webm) {
  auto encoder = std::make_unique<VideoEncoder>(output);
  encoder->start(output, webm);
  return encoder;
}

}  // namespace tools
