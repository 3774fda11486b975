// The headless runner typing a key script into a machine that a small fake program drives through
// the keyboard BIOS and the DOS idle call.
#include "frontend/headless/headless_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "frontend/common/exit_codes.h"
#include "frontend/png/png_file.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/memory.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using headless::HeadlessFrontend;

std::vector<ScriptToken> parse(const std::string& script) {
  std::string error;
  auto tokens = parseKeyScript(script, error);
  EXPECT_TRUE(tokens) << error;
  return tokens ? *tokens : std::vector<ScriptToken>{};
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::boot({});
    folder_ = fs::temp_directory_path() /
              ("trolldyp-player-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    pc::attachHost(nullptr);
    fs::remove_all(folder_);
  }
  HeadlessFrontend& start(const std::string& script) {
    frontend_ = std::make_unique<HeadlessFrontend>(parse(script));
    std::string error;
    EXPECT_TRUE(frontend_->start(error)) << error;
    pc::attachHost(frontend_.get());
    return *frontend_;
  }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  std::unique_ptr<HeadlessFrontend> frontend_;
};

int exitCodeOfRead() {
  try {
    bios::readKeystroke();
  } catch (const pc::ExitRequest& request) {
    return request.code;
  }
  return -1;
}

TEST_F(Runner, KeystrokesEnterAtWaitsAndPolledOnesAtTheirCheck) {
  // The fake program's steps: c = a key check that finds nothing, k = a key check that finds the
  // next expected keystroke, r = a key read that returns it, i = a DOS idle call, x = a key read
  // that ends the run with exit code 3.
  const struct {
    const char* script;
    const char* steps;
    std::vector<std::uint16_t> keystrokes;
  } cases[] = {
      {"ab", "cccrcikrx", {0x1E61, 0x3062}},
      {"{poll 3}x", "cckkrx", {0x2D78}},
      {"a{poll 2}b", "crckrx", {0x1E61, 0x3062}},
      {"{poll 1}a{poll 2}b",
       "kkkrckrx",
       {0x1E61, 0x3062}},                 // checks while a key waits do not count
      {"{poll 100}x", "ccrx", {0x2D78}},  // a wait takes it early
      {"{poll 2}x{poll 2}y", "cikrckrx", {0x2D78, 0x1579}},
      {"{poll 1}ab", "kikrikrx", {0x1E61, 0x3062}},  // idle with a key waiting adds none
      {"", "cx", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    pc::boot({});
    start(c.script);
    std::size_t next = 0;
    for (const char* step = c.steps; *step; ++step) {
      SCOPED_TRACE(std::string("step ") + *step + " at " + std::to_string(step - c.steps));
      switch (*step) {
        case 'c': ASSERT_FALSE(bios::peekKeystroke()); break;
        case 'k': ASSERT_EQ(bios::peekKeystroke(), c.keystrokes.at(next)); break;
        case 'r': ASSERT_EQ(bios::readKeystroke(), c.keystrokes.at(next++)); break;
        case 'i': dos::idle(); break;
        case 'x': ASSERT_EQ(exitCodeOfRead(), exitcode::kScriptUsedUp); break;
      }
    }
    EXPECT_EQ(next, c.keystrokes.size());
  }
}

TEST_F(Runner, IdleAfterTheScriptEndsTheRun) {
  start("a");
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  try {
    dos::idle();
    FAIL() << "idle returned";
  } catch (const pc::ExitRequest& request) {
    EXPECT_EQ(request.code, exitcode::kScriptUsedUp);
  }
}

TEST_F(Runner, ActionsWaitUntilEverythingBeforeThemIsUsed) {
  start("a{dump " + file("d.json") + "}{ScrollLock}b{snap " + file("s.png") + "}");
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  pc::writeByte({pc::kColourTextSegment, 0}, 'X');
  EXPECT_FALSE(bios::peekKeystroke());  // a check is not a wait: nothing happens
  EXPECT_FALSE(fs::exists(file("d.json")));
  EXPECT_FALSE(bda::scrollLock());

  EXPECT_EQ(bios::readKeystroke(), 0x3062);  // the dump, the toggle, then b
  EXPECT_TRUE(bda::scrollLock());
  std::ifstream in(file("d.json"));
  const auto dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["text"][0].get<std::string>()[0], 'X');
  EXPECT_EQ(dump["scrollLock"], false);  // taken before the toggle
  EXPECT_FALSE(fs::exists(file("s.png")));

  EXPECT_EQ(exitCodeOfRead(), exitcode::kScriptUsedUp);  // the snapshot, then nothing left
  std::string error;
  const auto snap = png::readPng(file("s.png"), error);
  ASSERT_TRUE(snap) << error;
  EXPECT_EQ(snap->width, 640);
  EXPECT_EQ(snap->height, 350);
}

TEST_F(Runner, TokensLeftAtTheEndAreReported) {
  start("{poll 2}ab{dump " + file("d.json") + "}");
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  testing::internal::CaptureStderr();
  pc::finish(0, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "trolldyp: 2 key script tokens were not used\n");

  pc::boot({});
  start("{poll 2}a");
  testing::internal::CaptureStderr();
  pc::finish(0, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "trolldyp: 2 key script tokens were not used\n");

  pc::boot({});
  start("a");
  EXPECT_EQ(bios::readKeystroke(), 0x1E61);
  testing::internal::CaptureStderr();
  pc::finish(0, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Runner, AnUnwritableSnapshotOrDumpEndsTheRun) {
  for (const char* action : {"snap", "dump"}) {
    pc::boot({});
    const std::string path = file("missing-folder/out");
    start(std::string("{") + action + " " + path + "}x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(exitCodeOfRead(), 2);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("trolldyp: cannot write " + path, 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
  }
}

}  // namespace
}  // namespace frontend
