// trolldyp_make_icons OUTDIR: draws the desktop icons at build time, OUTDIR/NxN/apps/trolldyp.png
// for N = 48, 128 and 256, from a picture that the program's own code computes: the escape-time
// iteration and its colours through the EGA's default palette, the whole set in a square window,
// each icon pixel the mean of 4 × 4 points so that the small sizes stay smooth.

#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/png/png_file.h"
#include "frontend/render/colour.h"
#include "frontend/render/frame.h"
#include "picture/escape_iteration.h"
#include "picture/picture.h"

namespace {

constexpr int kSizes[] = {48, 128, 256};
constexpr int kSamples = 4;  // points a side of each icon pixel
constexpr std::int16_t kMaxIter = 64;
// The square of the plane shown: the set with a narrow margin, its bulb to the left of the middle.
constexpr double kLeft = -2.05, kRight = 0.75, kBottom = -1.4, kTop = 1.4;

render::Frame drawIcon(int size) {
  render::Frame frame;
  frame.width = size;
  frame.height = size;
  frame.rgb.resize(std::size_t(size) * std::size_t(size) * 3);
  const int points = size * kSamples;
  const double step = (kRight - kLeft) / points;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double cr = kLeft + (x * kSamples + sx + 0.5) * step;
          const double ci = kTop - (y * kSamples + sy + 0.5) * step;
          const int colour = escapeColour(cr, ci, kMaxIter);
          const render::Rgb rgb = render::egaColour(defaultPalette[colour]);
          sum[0] += rgb.r;
          sum[1] += rgb.g;
          sum[2] += rgb.b;
        }
      std::uint8_t* p = frame.rgb.data() + (std::size_t(y) * std::size_t(size) + x) * 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / (kSamples * kSamples));
    }
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trolldyp_make_icons OUTDIR\n");
    return 2;
  }
  for (const int size : kSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (ec || !png::writePng((folder / "trolldyp.png").string(), drawIcon(size), error)) {
      std::fprintf(stderr, "trolldyp_make_icons: %s\n",
                   ec ? (folder.string() + ": " + ec.message()).c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
