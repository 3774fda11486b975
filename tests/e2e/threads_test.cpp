// The number of threads that compute the picture changes nothing the user can see: the same key
// script gives the same screen with one thread and with eight, for a whole picture and for one
// stopped with Esc while it was computed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e/run_trolldyp.h"

namespace e2e {
namespace {

using Threads = TrolldypRun;

TEST_F(Threads, OneAndEightThreadsGiveTheSameScreen) {
  struct Case {
    const char* name;
    const char* script;
    int rowsDrawn;  // rows from the top that show the picture
  };
  const Case cases[] = {
      {"whole picture", "{Esc}V{dump d.json}", 350},
      {"Esc at the third row's key test", "{Esc}V{poll 3}{Esc}{dump d.json}", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json dumps[2];
    const char* threads[2] = {"1", "8"};
    for (int i = 0; i < 2; ++i) {
      const RunResult r = runScript(c.script, {"--threads", threads[i]});
      EXPECT_EQ(r.exitCode, 3) << r.err;
      std::ifstream in(path("d.json"));
      ASSERT_TRUE(in) << "no dump with --threads " << threads[i] << ": " << r.err;
      dumps[i] = nlohmann::json::parse(in);
      std::filesystem::remove(path("d.json"));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    ASSERT_EQ(dumps[0]["mode"], 0x10);
    const auto& pixels = dumps[0]["pixels"];
    ASSERT_EQ(pixels.size(), 350u);
    // Rows below the drawn ones stay black down to the zoom window's corner marks, which lie
    // around the middle of the screen.
    const std::string black(640, '0');
    for (int y = 0; y < 350; ++y) {
      const std::string row = pixels[static_cast<std::size_t>(y)].get<std::string>();
      if (y < c.rowsDrawn) {
        EXPECT_NE(row, black) << "row " << y;
      } else if (y < 150) {
        EXPECT_EQ(row, black) << "row " << y;
      }
    }
  }
}

}  // namespace
}  // namespace e2e
