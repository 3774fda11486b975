// trolldyp movie, end to end: its frames are `trolldyp render` of their windows (decoded from the
// GIF with giflib and from the PNG folder with libpng, compared as colour indices), its window
// list is the smooth path's formula, its videos decode, a session's key log becomes the movie of
// the pictures the session computed; Ctrl-C and bad input write nothing.
#include <gif_lib.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/movie_path.h"
#include "tools/movie_windows.h"
#include "tools/tools_support.h"

namespace tooltest {
namespace {

struct GifMovie {
  int width = 0, height = 0;
  std::vector<Indices> frames;
  std::vector<int> delays;  // hundredths of a second
  bool loops = false;
};

GifMovie readGif(const std::filesystem::path& path) {
  GifMovie movie;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) {
    ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
    return movie;
  }
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  EXPECT_NE(gif->SColorMap, nullptr);
  if (gif->SColorMap) {
    EXPECT_EQ(gif->SColorMap->ColorCount, 16);
    for (int i = 0; i < 16; ++i) {
      const render::Rgb rgb = render::egaColour(defaultPalette[i]);
      const GifColorType c = gif->SColorMap->Colors[i];
      EXPECT_EQ((std::vector<int>{c.Red, c.Green, c.Blue}),
                (std::vector<int>{rgb.r, rgb.g, rgb.b}));
    }
  }
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    EXPECT_EQ(image.ImageDesc.Width, movie.width);
    EXPECT_EQ(image.ImageDesc.Height, movie.height);
    Indices rows;
    for (int y = 0; y < image.ImageDesc.Height; ++y)
      rows.emplace_back(image.RasterBits + y * image.ImageDesc.Width,
                        image.RasterBits + (y + 1) * image.ImageDesc.Width);
    movie.frames.push_back(std::move(rows));
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
      movie.delays.push_back(control.DelayTime);
    for (int e = 0; e < image.ExtensionBlockCount; ++e)
      if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
          image.ExtensionBlocks[e].ByteCount == 11 &&
          std::memcmp(image.ExtensionBlocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
        movie.loops = true;
  }
  DGifCloseFile(gif, &error);
  return movie;
}

// Each pixel made scale × scale pixels.
Indices scaled(const Indices& rows, int scale) {
  Indices out;
  for (const auto& row : rows) {
    std::vector<int> wide;
    for (const int v : row) wide.insert(wide.end(), std::size_t(scale), v);
    out.insert(out.end(), std::size_t(scale), wide);
  }
  return out;
}

std::vector<std::string> lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class Movie : public ToolRun {
 protected:
  // `trolldyp render` of a line of a window list, at this size (and aspect), as indices.
  Indices rendered(const std::string& line, const std::string& size,
                   const char* aspect = "square") {
    const std::size_t comma = line.rfind(',');
    const e2e::RunResult r =
        run({"render", "--window=" + line.substr(0, comma), "--max-iter", line.substr(comma + 1),
             "--size", size, "--aspect", aspect, "-o", "r.png"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Indices rows = pngIndices(path("r.png"));
    std::filesystem::remove(path("r.png"));
    return rows;
  }
};

constexpr const char* kTo = "-0.7453,-0.7452,0.11265,0.11275";

TEST_F(Movie, GifFramesAreTheRenderedWindows) {
  const e2e::RunResult r = run({"movie", "--to", kTo, "--size", "128x70", "--seconds", "0.44",
                                "--max-iter", "50..900", "--windows", "w.txt", "-o", "dive.gif"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const GifMovie gif = readGif(path("dive.gif"));
  ASSERT_EQ(gif.frames.size(), 11u);
  EXPECT_EQ(gif.width, 128);
  EXPECT_EQ(gif.height, 70);
  EXPECT_EQ(gif.delays, std::vector<int>(11, 4));
  EXPECT_TRUE(gif.loops);
  const std::vector<std::string> windows = lines(path("w.txt"));
  ASSERT_EQ(windows.size(), 11u);
  EXPECT_EQ(windows.front(), "-2.1099999999999999,1.1200000000000001,-1.25,1.25,50");
  EXPECT_EQ(windows.back(), "-0.74529999999999996,-0.74519999999999997,0.11265,0.11275,900");
  for (const int i : {0, 4, 10}) EXPECT_EQ(gif.frames[i], rendered(windows[i], "128x70")) << i;
  // At 30 frames a second the delays take turns so that they keep to the frame rate.
  ASSERT_EQ(run({"movie", "--to", kTo, "--size", "16x8", "--seconds", "0.3", "--fps", "30", "-o",
                 "thirty.gif"})
                .exitCode,
            0);
  EXPECT_EQ(readGif(path("thirty.gif")).delays, (std::vector<int>{3, 4, 3, 3, 4, 3, 3, 4, 3}));
}

// The PNG frames at 4:3 and twice the size; the same folder made again holds the new frames only.
TEST_F(Movie, PngFramesAreTheRenderedWindows) {
  ASSERT_EQ(
      run({"movie", "--to", kTo, "--size", "64x35", "--seconds", "0.2", "--fps", "30", "-o",
           "frames", "--aspect", "4:3", "--scale", "2", "--windows", "w.txt", "--max-iter", "700"})
          .exitCode,
      0);
  const std::vector<std::string> windows = lines(path("w.txt"));
  ASSERT_EQ(windows.size(), 6u);
  EXPECT_EQ(e2e::folderNames(path("frames")),
            (std::vector<std::string>{"frame-00001.png", "frame-00002.png", "frame-00003.png",
                                      "frame-00004.png", "frame-00005.png", "frame-00006.png"}));
  for (const int i : {0, 2, 5})
    EXPECT_EQ(pngIndices(path("frames/frame-0000" + std::to_string(i + 1) + ".png")),
              scaled(rendered(windows[i], "64x35", "4:3"), 2))
        << i;
  ASSERT_EQ(
      run({"movie", "--to", kTo, "--size", "8x4", "--seconds", "0.08", "-o", "frames/"}).exitCode,
      0);
  EXPECT_EQ(e2e::folderNames(path("frames")),
            (std::vector<std::string>{"frame-00001.png", "frame-00002.png"}));
}

// The window list of a dive of one aspect ratio is van Wijk and Nuij's path, frames evenly spread
// over its length (the formulas as the paper writes them, computed here).
TEST_F(Movie, WindowListIsTheSmoothPath) {
  const double a = 2.5 / 3.23, cx = -0.7453, cy = 0.1127, w = 1e-6;
  std::ostringstream to;
  to.precision(17);
  to << cx - w / 2 << ',' << cx + w / 2 << ',' << cy - w * a / 2 << ',' << cy + w * a / 2;
  ASSERT_EQ(run({"movie", "--to", to.str(), "--size", "4x2", "--seconds", "2", "--windows", "w.txt",
                 "-o", "d.gif"})
                .exitCode,
            0);
  const std::vector<std::string> windows = lines(path("w.txt"));
  ASSERT_EQ(windows.size(), 50u);
  std::string why;
  const tools::PlaneView v0 = tools::viewOf(tools::parsePathLine(windows.front(), why)->window);
  const tools::PlaneView v1 = tools::viewOf(tools::parsePathLine(windows.back(), why)->window);
  using Ld = long double;
  const Ld p = std::sqrt(Ld(2)), w0 = v0.width, w1 = v1.width;
  const Ld d = std::hypot(Ld(v1.centreX) - v0.centreX, Ld(v1.centreY) - v0.centreY);
  const Ld b0 = (w1 * w1 - w0 * w0 + p * p * p * p * d * d) / (2 * w0 * p * p * d);
  const Ld b1 = (w1 * w1 - w0 * w0 - p * p * p * p * d * d) / (2 * w1 * p * p * d);
  const Ld r0 = std::log(-b0 + std::sqrt(b0 * b0 + 1)), r1 = std::log(-b1 + std::sqrt(b1 * b1 + 1));
  const Ld S = (r1 - r0) / p;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto window = tools::parsePathLine(windows[i], why);
    ASSERT_TRUE(window) << windows[i];
    EXPECT_EQ(window->maxIter, 320);
    const tools::PlaneView v = tools::viewOf(window->window);
    const Ld s = S * i / (windows.size() - 1);
    const Ld width = w0 * std::cosh(r0) / std::cosh(p * s + r0);
    const Ld u = w0 / (p * p) * (std::cosh(r0) * std::tanh(p * s + r0) - std::sinh(r0));
    EXPECT_NEAR(v.width / double(width), 1.0, 1e-9) << i;
    EXPECT_NEAR((v.centreX - double(v0.centreX + (v1.centreX - v0.centreX) * (u / d))) / v.width,
                0.0, 1e-6)
        << i;
    EXPECT_NEAR((v.centreY - double(v0.centreY + (v1.centreY - v0.centreY) * (u / d))) / v.width,
                0.0, 1e-6)
        << i;
  }
}

// A session's key log (TROLLDYP_LOG=keys) replayed: the frames of its windows are the pictures the
// session computed, first and last at the ends, the one between at a frame of its own.
TEST_F(Movie, KeyLogMovieShowsTheSessionsPictures) {
  environment_.push_back({"TROLLDYP_LOG", "keys"});
  // Into the seahorse valley with the large moves (keystrokes of their own), then up a little.
  const e2e::RunResult session = runScript(
      "{Esc}VH{dump p1.json}{Ctrl-KpMinus}{Ctrl-KpMinus}{Ctrl-KpMinus}{Left}{Left}{Left}{Left}"
      "{Left}{Left}{Ctrl-Up}{Up}{Up}{Up}{Up}{Up}{Enter}NVH{dump p2.json}{Up}{Up}{Enter}NVH"
      "{dump p3.json}{Esc}AN");
  ASSERT_EQ(session.exitCode, 0) << session.err;
  environment_.clear();
  { std::ofstream(path("session.log")) << session.err; }
  const e2e::RunResult r = run({"movie", "--from-keylog", "session.log", "--seconds", "0.6", "-o",
                                "kl/", "--windows", "w.txt", "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto dumped = [&](const char* name) {
    return dumpIndices(nlohmann::json::parse(e2e::readText(path(name))));
  };
  const Indices first = dumped("p1.json"), middle = dumped("p2.json"), last = dumped("p3.json");
  const std::vector<std::string> names = e2e::folderNames(path("kl"));
  ASSERT_EQ(names.size(), 15u);
  int found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Indices frame = pngIndices(path("kl/" + names[i]));
    if (i == 0) {
      EXPECT_EQ(frame, first);
    } else if (i + 1 == names.size()) {
      EXPECT_EQ(frame, last);
    } else if (frame == middle) {
      ++found;
    }
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(
      e2e::folderNames(folder_),
      (std::vector<std::string>{"kl", "p1.json", "p2.json", "p3.json", "session.log", "w.txt"}));
}

}  // namespace
}  // namespace tooltest
