// Golden images: each tests/golden/NAME.keys is a key script that takes a snapshot golden.png;
// NAME.args (optional) holds further options, one a line. The snapshot must equal NAME.png pixel
// for pixel. scripts/make-golden.sh writes the PNG files anew with the built binary.
#include <gtest/gtest.h>

#include "e2e/run_trolldyp.h"
#include "frontend/png/png_file.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

using Golden = TrolldypRun;

std::vector<std::string> optionLines(const fs::path& argsFile) {
  std::vector<std::string> options;
  std::ifstream in(argsFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) options.push_back(line);
  return options;
}

TEST_F(Golden, SnapshotsMatchTheGoldenImages) {
  const fs::path goldenFolder = fs::path(TROLLDYP_SOURCE_DIR) / "tests" / "golden";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(goldenFolder)) {
    if (entry.path().extension() != ".keys") continue;
    const fs::path stem = entry.path().parent_path() / entry.path().stem();
    SCOPED_TRACE(stem.filename().string());
    std::vector<std::string> args = {"--display", "none", "--keys-file", entry.path().string()};
    if (fs::exists(stem.string() + ".args"))
      for (const std::string& option : optionLines(stem.string() + ".args")) args.push_back(option);
    const RunResult r = run(args);
    EXPECT_NE(r.exitCode, 2) << r.err;
    std::string error;
    const auto snap = png::readPng(path("golden.png").string(), error);
    const auto golden = png::readPng(stem.string() + ".png", error);
    ASSERT_TRUE(snap) << error;
    ASSERT_TRUE(golden) << error;
    ASSERT_EQ(snap->width, golden->width);
    ASSERT_EQ(snap->height, golden->height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < snap->rgb.size(); i += 3)
      differing += snap->rgb[i] != golden->rgb[i] || snap->rgb[i + 1] != golden->rgb[i + 1] ||
                   snap->rgb[i + 2] != golden->rgb[i + 2];
    EXPECT_EQ(differing, 0u) << "pixels differ from " << stem.string() << ".png";
    fs::remove(path("golden.png"));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace e2e
