/*
 * Writes a small frame to a PNG and reads it back, then makes the writer and the reader fail and
 * looks for the path in the error text. Paths come from one helper that puts the process id in the
 * name, so test runs side by side do not share files.
 */
#include "frontend/png/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace png {
namespace {

namespace fs = std::filesystem;

fs::path tempPath(const std::string& name) {
  return fs::temp_directory_path() / ("trolldyp-png-" + std::to_string(::getpid()) + "-" + name);
}

TEST(PngFile, FrameSurvivesARoundTripThroughLibpng) {
  render::Frame frame;
  frame.width = 37;  // odd sizes catch row-stride mistakes
  frame.height = 11;
  frame.rgb.resize(37 * 11 * 3);
  std::uint32_t seed = 12345;
  for (std::uint8_t& b : frame.rgb) {
    // A fixed seed gives the same bytes on each run; bits 16 to 23 are taken because the lowest
    // bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  const fs::path path = tempPath("round.png");
  std::string error;
  ASSERT_TRUE(writePng(path.string(), frame, error)) << error;
  const auto back = readPng(path.string(), error);
  fs::remove(path);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 11);
  EXPECT_EQ(back->rgb, frame.rgb);
}

TEST(PngFile, FailuresNameTheFile) {
  render::Frame frame{2, 2, std::vector<std::uint8_t>(12, 0x80)};
  std::string error;
  // The folder is not created, so the open fails whatever the user's permissions.
  const std::string unwritable = (tempPath("no-such-dir") / "x.png").string();
  EXPECT_FALSE(writePng(unwritable, frame, error));
  EXPECT_NE(error.find(unwritable), std::string::npos) << error;

  render::Frame empty;
  EXPECT_FALSE(writePng(tempPath("empty.png").string(), empty, error));
  EXPECT_FALSE(fs::exists(tempPath("empty.png")));

  const fs::path notPng = tempPath("not.png");
  std::ofstream(notPng) << "plain text";
  EXPECT_FALSE(readPng(notPng.string(), error));
  EXPECT_NE(error.find(notPng.string()), std::string::npos) << error;
  fs::remove(notPng);
}

}  // namespace
}  // namespace png
