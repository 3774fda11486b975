// The video module (trolldyp-video.so): a WebM (VP9) or MP4 (H.264) file through libavcodec and
// libavformat, from frames already in YUV 4:2:0. The colours are tagged BT.709, limited range, as
// the frames are made. Built apart from the program
// (see movie_libav.h) and using nothing of it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/movie_libav.h"

struct TrolldypVideo {
  AVFormatContext* format = nullptr;
  AVStream* stream = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::int64_t frames = 0;
};

namespace {

// A failed step: its message in `error`, and -1.
int failed(int result, const char* step, char* error, std::size_t size) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(result, text, sizeof text);
  std::snprintf(error, size, "%s: %s", step, text);
  return -1;
}

// The encoder of a container: by name first (the libraries Debian builds with), then any encoder
// of the codec.
const AVCodec* findEncoder(bool webm) {
  const AVCodec* codec = avcodec_find_encoder_by_name(webm ? "libvpx-vp9" : "libx264");
  if (!codec) codec = avcodec_find_encoder(webm ? AV_CODEC_ID_VP9 : AV_CODEC_ID_H264);
  return codec;
}

void closeVideo(TrolldypVideo* video) {
  if (!video) return;
  if (video->format && video->format->pb) avio_closep(&video->format->pb);
  avformat_free_context(video->format);
  avcodec_free_context(&video->context);
  av_packet_free(&video->packet);
  av_frame_free(&video->frame);
  delete video;
}

// Writes every packet the encoder has ready.
int drain(TrolldypVideo* v, char* error, std::size_t size) {
  for (;;) {
    const int received = avcodec_receive_packet(v->context, v->packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return 0;
    if (received < 0) return failed(received, "encoding", error, size);
    // Every frame lasts one frame time (the muxer needs the last one's to know the length).
    if (v->packet->duration == 0) v->packet->duration = 1;
    av_packet_rescale_ts(v->packet, v->context->time_base, v->stream->time_base);
    v->packet->stream_index = v->stream->index;
    const int written = av_interleaved_write_frame(v->format, v->packet);
    if (written < 0) return failed(written, "writing", error, size);
  }
}

// The steps of openVideo on an allocated record; 0 or -1 with a message.
int startVideo(TrolldypVideo* v, const TrolldypVideoSettings& s, char* error, std::size_t size) {
  const bool webm = s.webm != 0;
  const AVCodec* codec = findEncoder(webm);
  if (!codec) {
    std::snprintf(error, size, "this system's libavcodec has no %s encoder",
                  webm ? "VP9" : "H.264");
    return -1;
  }
  const std::string url = std::string("file:") + s.path;
  int result =
      avformat_alloc_output_context2(&v->format, nullptr, webm ? "webm" : "mp4", url.c_str());
  if (result < 0) return failed(result, "the container", error, size);
  v->stream = avformat_new_stream(v->format, nullptr);
  v->context = avcodec_alloc_context3(codec);
  v->packet = av_packet_alloc();
  v->frame = av_frame_alloc();
  if (!v->stream || !v->context || !v->packet || !v->frame)
    return failed(AVERROR(ENOMEM), "the encoder", error, size);
  AVCodecContext* c = v->context;
  c->width = s.width;
  c->height = s.height;
  c->time_base = AVRational{1, s.fps};
  c->framerate = AVRational{s.fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->color_range = AVCOL_RANGE_MPEG;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->thread_count = std::clamp(s.threads, 1, 8);
  if (v->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Speed before the last per cent of size: VP9's real-time mode, x264's veryfast preset, both at
  // constant quality, with a short look-ahead, so that a movie encodes about as fast as it is
  // computed and the encoder holds few frames.
  AVDictionary* options = nullptr;
  if (webm) {
    av_dict_set(&options, "crf", "24", 0);
    av_dict_set(&options, "b", "0", 0);
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "6", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    av_dict_set(&options, "tile-columns", "2", 0);
  } else {
    av_dict_set(&options, "crf", "18", 0);
    av_dict_set(&options, "preset", "veryfast", 0);
    av_dict_set(&options, "rc-lookahead", "10", 0);
  }
  result = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (result < 0) return failed(result, "opening the encoder", error, size);
  result = avcodec_parameters_from_context(v->stream->codecpar, c);
  if (result < 0) return failed(result, "the stream", error, size);
  v->stream->time_base = c->time_base;
  v->stream->avg_frame_rate = c->framerate;
  AVFrame* f = v->frame;
  f->format = c->pix_fmt;
  f->width = c->width;
  f->height = c->height;
  f->color_range = c->color_range;
  f->colorspace = c->colorspace;
  f->color_primaries = c->color_primaries;
  f->color_trc = c->color_trc;
  result = av_frame_get_buffer(f, 0);
  if (result < 0) return failed(result, "the frame", error, size);
  result = avio_open(&v->format->pb, url.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) return failed(result, "opening the file", error, size);
  AVDictionary* muxing = nullptr;
  if (!webm) av_dict_set(&muxing, "movflags", "+faststart", 0);
  result = avformat_write_header(v->format, &muxing);
  av_dict_free(&muxing);
  if (result < 0) return failed(result, "writing", error, size);
  return 0;
}

TrolldypVideo* openVideo(const TrolldypVideoSettings* settings, char* error, std::size_t size) {
  av_log_set_level(AV_LOG_QUIET);
  auto* video = new TrolldypVideo;
  if (startVideo(video, *settings, error, size) != 0) {
    closeVideo(video);
    return nullptr;
  }
  return video;
}

int writeFrame(TrolldypVideo* v, const std::uint8_t* luma, const std::uint8_t* cb,
               const std::uint8_t* cr, char* error, std::size_t size) {
  const int made = av_frame_make_writable(v->frame);
  if (made < 0) return failed(made, "the frame", error, size);
  AVFrame* f = v->frame;
  const std::uint8_t* planes[3] = {luma, cb, cr};
  for (int p = 0; p < 3; ++p) {
    const int width = p == 0 ? f->width : f->width / 2;
    const int height = p == 0 ? f->height : f->height / 2;
    for (int y = 0; y < height; ++y)
      std::memcpy(f->data[p] + static_cast<std::ptrdiff_t>(y) * f->linesize[p],
                  planes[p] + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                  static_cast<std::size_t>(width));
  }
  f->pts = v->frames++;
  const int sent = avcodec_send_frame(v->context, f);
  if (sent < 0) return failed(sent, "encoding", error, size);
  return drain(v, error, size);
}

int finishVideo(TrolldypVideo* v, char* error, std::size_t size) {
  const int sent = avcodec_send_frame(v->context, nullptr);
  if (sent < 0) return failed(sent, "encoding", error, size);
  if (drain(v, error, size) != 0) return -1;
  const int ended = av_write_trailer(v->format);
  if (ended < 0) return failed(ended, "writing", error, size);
  const int closed = avio_closep(&v->format->pb);
  if (closed < 0) return failed(closed, "writing", error, size);
  return 0;
}

constexpr TrolldypVideoCalls kCalls{kVideoModuleAbi, openVideo, writeFrame, finishVideo,
                                    closeVideo};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TrolldypVideoCalls* trolldypVideoCalls() {
  return &kCalls;
}
