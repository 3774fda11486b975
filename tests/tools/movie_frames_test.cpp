// The movie's frames computed on threads, a few in flight, against each frame computed alone row
// by row on the tools' pixel grid; and the key log's lines read back as keystrokes.
#include <gtest/gtest.h>

#include <vector>

#include "tools/band_renderer.h"
#include "tools/movie_frames.h"
#include "tools/movie_keylog.h"

namespace tools {
namespace {

std::vector<std::uint8_t> frameAlone(const MovieFrame& frame, int width, int height) {
  const RowWindow window = toolRowWindow(frame.window, frame.maxIter, width, height);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int r = 0; r < height; ++r)
    computeToolRow(window, width, height - 1 - r, pixels.data() + std::size_t(r) * width);
  return pixels;
}

TEST(MovieFramesThreaded, FramesAreThePicturesOfTheirWindows) {
  constexpr int kWidth = 97, kHeight = 41, kFrames = 23;
  const MoviePlan plan(
      {{{-2.11, 1.12, -1.25, 1.25}, 60}, {{-0.7454, -0.7452, 0.1126, 0.1128}, 900}}, kFrames,
      std::nullopt, kHeight);
  for (const unsigned threads : {1u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    MovieFrames frames(plan, kWidth, kHeight, threads);
    EXPECT_LE(frames.framesInFlight(), threads > 1 ? 6 : 1);
    for (int i = 0; i < kFrames; ++i) {
      const std::uint8_t* got = frames.frame(i);
      const std::vector<std::uint8_t> want = frameAlone(plan.frame(i), kWidth, kHeight);
      ASSERT_EQ(std::vector<std::uint8_t>(got, got + want.size()), want) << "frame " << i;
    }
  }
}

// Stopped part-way (Ctrl-C): the threads leave after the rows they compute.
TEST(MovieFramesThreaded, StopsPartWay) {
  const MoviePlan plan({{{-2.11, 1.12, -1.25, 1.25}, 2000}, {{-0.75, -0.74, 0.1, 0.11}, 2000}}, 200,
                       std::nullopt, 350);
  MovieFrames frames(plan, 640, 350, 4);
  frames.frame(0);
  frames.frame(1);
}

TEST(MovieKeyLog, KeysOfEitherLog) {
  // TROLLDYP_KEYLOG=1: the typed keys, among other lines of standard error.
  EXPECT_EQ(keyLogKeys("trolldyp: key 011b\r\nsomething else\ntrolldyp: move the zoom window\n"
                       "trolldyp: key 2f56\ntrolldyp: key 4d00\ntrolldyp: key 12\n"),
            (std::vector<std::uint16_t>{0x011B, 0x2F56, 0x4D00}));
  // TROLLDYP_LOG=keys: every key stored (a dropped one is not); these lines win over the others.
  EXPECT_EQ(keyLogKeys("trolldyp: [keys] keystroke 011Bh stored\n"
                       "trolldyp: key 011b\n"
                       "trolldyp: [keys] keystroke 2F56h 'V' stored\n"
                       "trolldyp: [keys] keystroke 1C0Dh: the keyboard buffer is full; dropped\n"
                       "trolldyp: [files] open INPUT.TDP\n"
                       "trolldyp: [keys] keystroke 0D2Bh '+' stored"),
            (std::vector<std::uint16_t>{0x011B, 0x2F56, 0x0D2B}));
  EXPECT_TRUE(keyLogKeys("no keys here\n").empty());
}

}  // namespace
}  // namespace tools
