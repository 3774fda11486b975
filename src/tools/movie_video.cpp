// The WebM (VP9) or MP4 (H.264) video of a movie: the frames scaled by whole pixels, turned into
// 8-bit YUV 4:2:0 (BT.709, limited range) from the EGA colours by a table, each chroma sample the
// mean of the 2 × 2 pixels it covers (with a scale of 2 each covers one EGA pixel, so the colours
// stay as sharp as the lightness), and handed to the video module (movie_libav.h), which is loaded
// from beside the executable (or from the library folder of an installation) when the first
// video is written.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/render/colour.h"
#include "host/whole_file.h"
#include "picture/picture.h"
#include "tools/movie_encoder.h"
#include "tools/movie_libav.h"
#include "tools/tool_common.h"

#ifndef TROLLDYP_MODULES_FROM_BIN
#define TROLLDYP_MODULES_FROM_BIN "../lib/trolldyp"
#endif

namespace tools {

namespace {

constexpr const char* kModuleName = "trolldyp-video.so";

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

// The folder of the running executable, with its separator.
std::string executableFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "./";
  const std::string folder = host::folderPart(std::string(path, static_cast<std::size_t>(n)));
  return folder.empty() ? "./" : folder;
}

// The module's calls, loaded once and kept for the rest of the run; nullptr with `why` set.
const TrolldypVideoCalls* videoModule(std::string& why) {
  static const TrolldypVideoCalls* calls = nullptr;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string folder = executableFolder();
    void* module = nullptr;
    for (const std::string& candidate :
         {folder + "/" + TROLLDYP_MODULES_FROM_BIN + "/" + kModuleName,
          folder + "/" + kModuleName}) {
      module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module) break;
      if (::access(candidate.c_str(), F_OK) == 0) {
        failure = ::dlerror();
        break;
      }
    }
    const auto entry = module ? reinterpret_cast<const TrolldypVideoCalls* (*)()>(
                                    ::dlsym(module, "trolldypVideoCalls"))
                              : nullptr;
    if (entry && entry()->abi == kVideoModuleAbi) calls = entry();
    if (!calls && failure.empty())
      failure = module ? std::string(kModuleName) + " is of another build"
                       : std::string("the video module ") + kModuleName + " is not installed";
  }
  why = failure;
  return calls;
}

class VideoEncoder : public MovieEncoder {
 public:
  explicit VideoEncoder(const MovieOutput& output)
      : output_(host::Folder(), output.path), scaler_(output.layout), palette_(yuvPalette()) {}

  ~VideoEncoder() override {
    if (video_) calls_->close(video_);
  }

  void start(const MovieOutput& output, bool webm) {
    if (!output_.started()) failWrite(output_.path(), output_.error());
    std::string why;
    calls_ = videoModule(why);
    if (!calls_) failFile("cannot write " + output_.path() + ": " + why);
    // The encoder writes the file under construction (and the MP4 muxer reads it back to put its
    // index first) through the descriptor's name, so that the file stays the whole-or-nothing
    // writer's: it takes its name only at commit().
    std::FILE* file = output_.stream();
    if (!file) failWrite(output_.path(), output_.error());
    const std::string path = "/proc/self/fd/" + std::to_string(::fileno(file));
    const int width = scaler_.outWidth(), height = scaler_.outHeight();
    TrolldypVideoSettings settings{};
    settings.path = path.c_str();
    settings.width = width;
    settings.height = height;
    settings.fps = output.fps;
    settings.threads = static_cast<int>(output.threads);
    settings.webm = webm ? 1 : 0;
    char error[256] = {};
    video_ = calls_->open(&settings, error, sizeof error);
    if (!video_) failFile("cannot write " + output_.path() + ": " + error);
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    luma_.resize(pixels);
    cb_.resize(pixels / 4);
    cr_.resize(pixels / 4);
    upper_.resize(static_cast<std::size_t>(width));
  }

  void addFrame(const std::uint8_t* frame) override {
    const auto width = static_cast<std::size_t>(scaler_.outWidth());
    for (int y = 0; y < scaler_.outHeight(); y += 2) {
      const std::uint8_t* top = scaler_.row(frame, y);
      std::copy(top, top + width, upper_.begin());
      const std::uint8_t* bottom = scaler_.row(frame, y + 1);
      std::uint8_t* luma0 = luma_.data() + static_cast<std::size_t>(y) * width;
      std::uint8_t* luma1 = luma0 + width;
      std::uint8_t* cb = cb_.data() + static_cast<std::size_t>(y / 2) * (width / 2);
      std::uint8_t* cr = cr_.data() + static_cast<std::size_t>(y / 2) * (width / 2);
      for (std::size_t x = 0; x < width; x += 2) {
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
    char error[256] = {};
    if (calls_->frame(video_, luma_.data(), cb_.data(), cr_.data(), error, sizeof error) != 0)
      failFile("cannot write " + output_.path() + ": " + error);
  }

  void finish() override {
    char error[256] = {};
    if (calls_->finish(video_, error, sizeof error) != 0)
      failFile("cannot write " + output_.path() + ": " + error);
    if (!output_.finish()) failWrite(output_.path(), output_.error());
  }

  void commit() override {
    if (!output_.commit()) failWrite(output_.path(), output_.error());
  }

 private:
  host::WholeFile output_;
  FrameScaler scaler_;
  std::array<Yuv, 16> palette_;
  const TrolldypVideoCalls* calls_ = nullptr;
  TrolldypVideo* video_ = nullptr;
  std::vector<std::uint8_t> luma_, cb_, cr_, upper_;
};

}  // namespace

std::unique_ptr<MovieEncoder> openVideoEncoder(const MovieOutput& output, bool webm) {
  auto encoder = std::make_unique<VideoEncoder>(output);
  encoder->start(output, webm);
  return encoder;
}

}  // namespace tools
