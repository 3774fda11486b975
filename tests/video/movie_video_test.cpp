// trolldyp movie as WebM (VP9) and MP4 (H.264), written through the video module and decoded again
// with libavformat and libavcodec: the codec, the frame count, rate and size (scaled by whole
// pixels), and frames close to the rendered windows in their colours (the codecs are lossy, so the
// test is the error's size). An executable of its own, so that only it loads those libraries.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <fstream>

#include "tools/tools_support.h"

namespace tooltest {
namespace {

struct DecodedVideo {
  AVCodecID codec = AV_CODEC_ID_NONE;
  AVRational rate{0, 1};
  int width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> luma;  // each frame's Y plane, row after row
  std::vector<std::uint8_t> lastCb, lastCr;     // the last frame's chroma planes
};

std::vector<std::uint8_t> plane(const AVFrame* frame, int p, int width, int height) {
  std::vector<std::uint8_t> bytes;
  for (int row = 0; row < height; ++row)
    bytes.insert(bytes.end(), frame->data[p] + row * frame->linesize[p],
                 frame->data[p] + row * frame->linesize[p] + width);
  return bytes;
}

DecodedVideo decode(const std::filesystem::path& path) {
  DecodedVideo video;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) {
    ADD_FAILURE() << "cannot open " << path;
    return video;
  }
  avformat_find_stream_info(format, nullptr);
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  EXPECT_GE(index, 0);
  const AVStream* stream = format->streams[index];
  video.codec = stream->codecpar->codec_id;
  video.rate = stream->avg_frame_rate;
  const AVCodec* codec = avcodec_find_decoder(video.codec);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(context, stream->codecpar);
  EXPECT_EQ(avcodec_open2(context, codec, nullptr), 0);
  video.width = context->width;
  video.height = context->height;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const auto take = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      EXPECT_EQ(frame->format, AV_PIX_FMT_YUV420P);
      video.luma.push_back(plane(frame, 0, frame->width, frame->height));
      video.lastCb = plane(frame, 1, frame->width / 2, frame->height / 2);
      video.lastCr = plane(frame, 2, frame->width / 2, frame->height / 2);
    }
  };
  while (av_read_frame(format, packet) == 0) {
    if (packet->stream_index == index) avcodec_send_packet(context, packet);
    av_packet_unref(packet);
    take();
  }
  avcodec_send_packet(context, nullptr);
  take();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  avformat_close_input(&format);
  return video;
}

// An EGA colour in BT.709 limited range: plane 0 lightness, 1 and 2 the colour differences.
int yuvOf(int index, int p) {
  const render::Rgb c = render::egaColour(defaultPalette[index]);
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double value =
      p == 0 ? 16 + 219 * y : 128 + 224 * (p == 1 ? (b - y) / 1.8556 : (r - y) / 1.5748);
  return static_cast<int>(std::lround(value));
}

// The peak signal-to-noise ratio of a plane against the frame's colours, `step` output pixels a
// source pixel.
double psnr(const std::vector<std::uint8_t>& got, const Indices& source, int p, int step) {
  const int height = static_cast<int>(source.size()) * 2 / step;
  const int width = static_cast<int>(source[0].size()) * 2 / step;
  double squares = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int want = yuvOf(source[y * step / 2][x * step / 2], p);
      const int have = got[static_cast<std::size_t>(y) * width + x];
      squares += double(want - have) * (want - have);
    }
  return 10 * std::log10(255.0 * 255.0 / (squares / (width * height)));
}

class MovieVideo : public ToolRun {};

TEST_F(MovieVideo, WebmAndMp4DecodeToTheFrames) {
  ASSERT_EQ(run({"render", "--window", "-0.7453,-0.7452,0.11265,0.11275", "--size", "80x44", "-o",
                 "last.png"})
                .exitCode,
            0);
  const Indices last = pngIndices(path("last.png"));
  for (const auto& [name, codec] :
       {std::pair{"m.webm", AV_CODEC_ID_VP9}, std::pair{"m.mp4", AV_CODEC_ID_H264}}) {
    SCOPED_TRACE(name);
    const e2e::RunResult r = run({"movie", "--to", "-0.7453,-0.7452,0.11265,0.11275", "--size",
                                  "80x44", "--seconds", "0.5", "--fps", "24", "-o", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const DecodedVideo video = decode(path(name));
    EXPECT_EQ(video.codec, codec);
    EXPECT_EQ(video.rate.num * 1, video.rate.den * 24);
    EXPECT_EQ(video.width, 160);  // twice the size: each EGA pixel 2 x 2
    EXPECT_EQ(video.height, 88);
    ASSERT_EQ(video.luma.size(), 12u);
    // The last frame against the rendered window's colours, plane by plane (a chroma sample
    // covers one EGA pixel).
    EXPECT_GT(psnr(video.luma.back(), last, 0, 1), 25.0);
    EXPECT_GT(psnr(video.lastCb, last, 1, 2), 25.0);
    EXPECT_GT(psnr(video.lastCr, last, 2, 2), 25.0);
  }
}

}  // namespace
}  // namespace tooltest
