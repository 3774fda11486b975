// trolldyp render against the interactive program: the same pixels as its screen, the same bytes
// as its save command, the same picture resumed here or there; other sizes on the same formulas.
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "numeric/extended.h"
#include "picture/escape_iteration.h"
#include "picture/pixel_steps.h"
#include "support/child_process.h"
#include "support/test_binary.h"
#include "tools/tools_support.h"

namespace tooltest {
namespace {

// A tool run in the background in the test's folder, for signals and resource use: standard
// error goes to .stderr there. With fileSizeLimit, files cannot grow beyond that many bytes (a
// write beyond fails as on a full disk).
struct Background {
  testsupport::ChildProcess process;
  pid_t pid = -1;
  int exitCode = -1;
  long maxRssKB = 0;
};

void spawnTool(Background& child, const std::filesystem::path& folder,
               const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit = {}) {
  testsupport::ChildSetup setup;
  setup.argv = {testsupport::trolldypBinary()};
  setup.argv.insert(setup.argv.end(), args.begin(), args.end());
  setup.directory = folder;
  setup.err = (folder / ".stderr").string();
  setup.fileSizeLimit = fileSizeLimit;
  if (child.process.start(setup)) child.pid = child.process.pid();
}

void finishTool(Background& child) {
  child.exitCode = child.process.wait();
  child.maxRssKB = child.process.maxRssKB();
}

class Render : public ToolRun {
 protected:
  // The file's bytes with timeUsed (offset 26, 4 bytes) set to 0.
  Bytes withoutTime(const std::string& name) const {
    Bytes bytes = file(name);
    if (bytes.size() >= 30) std::fill(bytes.begin() + 26, bytes.begin() + 30, 0);
    return bytes;
  }
  nlohmann::json info(const std::string& name) {
    const e2e::RunResult r = run({"info", "--json", name});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
  // The window of a saved picture as render takes it, from info's exact digits.
  std::string windowOf(const nlohmann::json& fields) {
    char text[128];
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g", fields["xMin"].get<double>(),
                  fields["xMax"].get<double>(), fields["yMin"].get<double>(),
                  fields["yMax"].get<double>());
    return text;
  }
};

// The default picture, one picture after a zoom (edges that no short decimal gives) and one of
// the new-values dialog: the screen, the saved file and render's PNG and .TDP all agree.
TEST_F(Render, EveryPixelAndByteEqualsTheProgramsPicture) {
  const struct {
    const char* name;
    const char* keys;  // leaves the picture on the graphics screen
  } cases[] = {
      {"default", "V"},
      {"zoomed", "V{Right}{Up}{Up}-{Enter}NV"},
      {"dialog",
       "N{Ctrl-Y}100{Enter}{Ctrl-Y}-0.75{Enter}{Ctrl-Y}-0.7{Enter}{Ctrl-Y}0.1{Enter}"
       "{Ctrl-Y}0.13{PgDn}V"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("P.TDP"));
    const e2e::RunResult program =
        runScript(std::string("{Esc}") + c.keys + "H{dump g.json}{Esc}Lp{Enter}A");
    ASSERT_EQ(program.exitCode, 0) << program.err;
    const nlohmann::json fields = info("P.TDP");
    ASSERT_EQ(fields["linesDone"], 350);
    const std::string window = windowOf(fields);
    const std::string limit = std::to_string(fields["maxIter"].get<int>());
    const Indices screen = dumpIndices(e2e::readJson(path("g.json")));

    for (const char* threads : {"1", "3"}) {
      SCOPED_TRACE(threads);
      const e2e::RunResult png = run(
          {"render", "--window", window, "--max-iter", limit, "--threads", threads, "-o", "r.png"});
      ASSERT_EQ(png.exitCode, 0) << png.err;
      EXPECT_EQ(png.err, "");  // not a terminal: no progress line
      EXPECT_EQ(pngIndices(path("r.png")), screen);

      const e2e::RunResult tdp = run({"render", "--window", window, "--max-iter", limit,
                                      "--threads", threads, "-o", "r.TDP", "--quiet"});
      ASSERT_EQ(tdp.exitCode, 0) << tdp.err;
      EXPECT_EQ(withoutTime("r.TDP"), withoutTime("P.TDP"));
    }
  }
}

// Other sizes: the program's formulas with the width and height in place of 640 and 350, rows
// counted from the bottom, checked against the per-point kernel in this process.
TEST_F(Render, OtherSizesUseTheSameFormulas) {
  const double xMin = -0.8, xMax = 0.4, yMin = -0.6, yMax = 0.7;
  const std::int16_t limit = 60;
  for (const auto& [width, height] : {std::pair{97, 53}, std::pair{640, 41}, std::pair{1, 1}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const e2e::RunResult r = run({"render", "--threads", "2", "--window", "-0.8,0.4,-0.6,0.7",
                                  "--max-iter", "60", "--size", size, "-o", "s.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    using numeric::Ext;
    const double dx = static_cast<double>((Ext(xMax) - Ext(xMin)) / Ext(width));
    const double dy = static_cast<double>((Ext(yMax) - Ext(yMin)) / Ext(height));
    Indices expected;
    for (int row = 0; row < height; ++row) {
      const double ci = rowImaginary(height - 1 - row, dy, yMin);
      std::vector<int> line;
      for (int x = 0; x < width; ++x)
        line.push_back(escapeColour(columnReal(x, dx, xMin), ci, limit));
      expected.push_back(std::move(line));
    }
    EXPECT_EQ(pngIndices(path("s.png")), expected);
  }

  // 4:3 stretches any width to three quarters of it in height, nearest rows.
  ASSERT_EQ(run({"render", "--threads", "2", "--size", "200x100", "-o", "raw.png"}).exitCode, 0);
  ASSERT_EQ(
      run({"render", "--threads", "2", "--size", "200x100", "--aspect", "4:3", "-o", "tall.png"})
          .exitCode,
      0);
  const Indices raw = pngIndices(path("raw.png"));
  const Indices tall = pngIndices(path("tall.png"));
  ASSERT_EQ(tall.size(), 150u);
  for (int y = 0; y < 150; ++y) EXPECT_EQ(tall[y], raw[(2 * y + 1) * 100 / 300]) << y;
}

// A picture the program stopped after some rows: resumed here, resumed in the program and
// computed in one go are the same file (timeUsed aside), and the time spent is added.
TEST_F(Render, ResumeEqualsOneGoAndTheProgramsResume) {
  const e2e::RunResult partial = runScript("{Esc}V{poll 40}{Esc}{Esc}Lpart{Enter}A");
  ASSERT_EQ(partial.exitCode, 0) << partial.err;
  const nlohmann::json before = info("PART.TDP");
  ASSERT_GT(before["linesDone"].get<int>(), 0);
  ASSERT_LT(before["linesDone"].get<int>(), 350);

  const e2e::RunResult resumed =
      run({"render", "--threads", "2", "--resume", "PART.TDP", "-o", "here.tdp"});
  ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
  const e2e::RunResult program = runScript("{Esc}H{Enter}VH{Esc}L{Ctrl-Y}there{Enter}A");
  ASSERT_EQ(program.exitCode, 0) << program.err;
  ASSERT_EQ(run({"render", "--threads", "2", "-o", "whole.TDP"}).exitCode, 0);

  EXPECT_EQ(withoutTime("here.tdp"), withoutTime("whole.TDP"));
  EXPECT_EQ(withoutTime("THERE.TDP"), withoutTime("whole.TDP"));
  EXPECT_GE(info("here.tdp")["timeUsed"].get<std::uint32_t>(),
            before["timeUsed"].get<std::uint32_t>());

  // Without -o the file itself is completed; an older version comes back as version 2.
  ASSERT_EQ(run({"render", "--threads", "2", "-o", "whole.png"}).exitCode, 0);
  const Indices whole = pngIndices(path("whole.png"));
  Bytes packed;
  for (int row = 0; row < 5; ++row)
    for (int x = 0; x < 640; x += 2)
      packed.push_back(static_cast<std::uint8_t>(whole[row][x] * 16 + whole[row][x + 1]));
  e2e::HeaderValues values;
  values.timeUsed = 7;
  e2e::writeBytes(path("OLD.TDP"), e2e::rowRecordFile(values, packed, 3));
  const e2e::RunResult old = run({"render", "--resume", "OLD.TDP", "--threads", "2"});
  ASSERT_EQ(old.exitCode, 0) << old.err;
  EXPECT_EQ(withoutTime("OLD.TDP"), withoutTime("whole.TDP"));
  EXPECT_GE(info("OLD.TDP")["timeUsed"].get<std::uint32_t>(), 7u);
}

TEST_F(Render, BadCommandLinesAreUsageFaultsAndWriteNothing) {
  const struct {
    std::vector<std::string> args;
    const char* fault;
  } cases[] = {
      {{"--window", "1,2,3"}, "--window"},
      {{"--window", "1,2,3,4,5"}, "--window"},
      {{"--window", "1,2,3,inf"}, "--window"},
      {{"--window", "nan,2,3,4"}, "--window"},
      {{"--window", "1,2,,4"}, "--window"},
      {{"--window", "1,2,3,4x"}, "--window"},
      {{"--window", "1,2,3,1e999"}, "--window"},
      {{"--max-iter", "0"}, "--max-iter"},
      {{"--max-iter", "32768"}, "--max-iter"},
      {{"--max-iter", "ten"}, "--max-iter"},
      {{"--size", "0x5"}, "--size"},
      {{"--size", "32769x1"}, "--size"},
      {{"--size", "640"}, "--size"},
      {{"--size", "1280x700", "-o", "big.TDP"}, "640x350"},
      {{"--threads", "0"}, "--threads"},
      {{"--colour"}, "--colour"},
      {{"-o", "out.jpg"}, ".png or .TDP"},
      {{"--resume", "x.TDP", "--window", "1,2,3,4"},
       "--window and --resume cannot be used together"},
      {{"--resume", "x.TDP", "-o", "x.png"}, ".TDP"},
      // A picture file is the program's own 640 × 350 rows: it is never stretched.
      {{"--aspect", "4:3", "-o", "p.TDP"}, "--aspect is for a PNG"},
      {{"--aspect", "square", "-o", "p.tdp"}, "--aspect is for a PNG"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"render"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      args.insert(args.end(), {"-o", "out.png"});
    SCOPED_TRACE(args[1] + " " + args[2]);
    const e2e::RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
    EXPECT_TRUE(e2e::folderNames(folder_).empty());
  }
  const e2e::RunResult none = run({"render"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("--output is required"), std::string::npos) << none.err;

  const e2e::RunResult help = run({"render", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--window", "--max-iter", "--size", "--threads", "--aspect", "--quiet",
                             "--output", "--resume"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Ctrl-C: a .TDP output holds the rows done and --resume completes it to the picture computed in
// one go; a PNG output is not written at all (an older file of that name stays). Exit code 130.
TEST_F(Render, CtrlCStopsAfterARow) {
  // Rows of a few milliseconds each on one thread: the signal comes while they are computed.
  const std::vector<std::string> picture = {
      "--window", "-0.7487,-0.7413,0.0998,0.1042", "--max-iter", "2500", "--threads", "1"};
  auto args = picture;
  args.insert(args.begin(), "render");
  args.insert(args.end(), {"-o", "cut.TDP"});
  Background tdp;
  spawnTool(tdp, folder_, args);
  interruptSoon(tdp.pid);
  finishTool(tdp);
  EXPECT_EQ(tdp.exitCode, 130);
  EXPECT_NE(e2e::readText(path(".stderr")).find("cut.TDP holds the rows done"), std::string::npos);
  const nlohmann::json cut = info("cut.TDP");
  EXPECT_EQ(cut["valid"], true);
  EXPECT_LT(cut["linesDone"].get<int>(), 350);

  ASSERT_EQ(run({"render", "--resume", "cut.TDP", "-o", "done.TDP", "--threads", "4"}).exitCode, 0);
  ASSERT_EQ(run({"render", "--window", picture[1], "--max-iter", picture[3], "--threads", "4", "-o",
                 "whole.TDP"})
                .exitCode,
            0);
  EXPECT_EQ(withoutTime("done.TDP"), withoutTime("whole.TDP"));

  e2e::writeBytes(path("cut.png"), Bytes{'o', 'l', 'd'});
  args = picture;
  args.insert(args.begin(), "render");
  args.insert(args.end(), {"-o", "cut.png"});
  Background png;
  spawnTool(png, folder_, args);
  interruptSoon(png.pid);
  finishTool(png);
  EXPECT_EQ(png.exitCode, 130);
  EXPECT_EQ(file("cut.png"), (Bytes{'o', 'l', 'd'}));
  std::filesystem::remove(path(".stderr"));
  EXPECT_EQ(e2e::folderNames(folder_),
            (std::vector<std::string>{"cut.TDP", "cut.png", "done.TDP", "whole.TDP"}));
}

// A write that fails (here: files may not grow beyond 4 KiB) leaves no half file and the older
// file of that name as it was: exit code 1 and one line naming the file.
TEST_F(Render, AFailedWriteLeavesTheOlderFileUntouched) {
  ASSERT_EQ(run({"render", "--threads", "2", "-o", "P.TDP"}).exitCode, 0);
  ASSERT_EQ(runScript("{Esc}VHD{Esc}AN").exitCode, 0);
  const struct {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{"render", "--threads", "2", "-o", "out.png"}, "out.png"},
      {{"render", "--threads", "2", "-o", "out.TDP"}, "out.TDP"},
      {{"render", "--threads", "2", "--resume", "P.TDP", "-o", "out.TDP"}, "out.TDP"},
      {{"render", "--threads", "2", "--size", "900x700", "-o", "out.png"}, "out.png"},
      {{"convert", "P.TDP", "-o", "out.png", "--scale", "2"}, "out.png"},
      {{"printout", "LPT1.PRN", "-o", "out.png"}, "out.png"},
#ifdef TROLLDYP_HAVE_PDF
      {{"printout", "LPT1.PRN", "-o", "out.pdf"}, "out.pdf"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.output);
    e2e::writeBytes(path(c.output), Bytes{'o', 'l', 'd'});
    const auto before = e2e::folderNames(folder_);
    Background child;
    spawnTool(child, folder_, c.args, 4096);
    finishTool(child);
    const std::string err = e2e::readText(path(".stderr"));
    std::filesystem::remove(path(".stderr"));
    EXPECT_EQ(child.exitCode, 1) << err;
    EXPECT_EQ(err.rfind("trolldyp: " + c.args[0] + ": cannot write " + c.output, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(file(c.output), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(e2e::folderNames(folder_), before);
    std::filesystem::remove(path(c.output));
  }
}

// SIGTERM or SIGHUP while an output is written ends the tool by that signal, as it would anyway,
// and the temporary file the output was being written to goes with it: the folder is as it was.
TEST_F(Render, SigtermOrSighupWhileWritingLeavesNoTemporaryFile) {
#ifdef TROLLDYP_EMULATED
  // Under qemu-user the signal reaches the emulator, whose own handling of it leaves the guest's
  // clean-up undone: a matter of the emulator, not of the processor.
  GTEST_SKIP() << "signals are the emulator's under qemu-user";
#endif
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    e2e::writeBytes(path("slow.png"), Bytes{'o', 'l', 'd'});
    Background child;
    spawnTool(child, folder_,
              {"render", "--window", "-0.7487,-0.7413,0.0998,0.1042", "--max-iter", "2500",
               "--threads", "1", "-o", "slow.png"});
    // The PNG is begun before its first row: its temporary file is there while rows are computed.
    const auto writing = [&] {
      for (const std::string& name : e2e::folderNames(folder_))
        if (name.rfind(".trolldyp-", 0) == 0) return true;
      return false;
    };
    for (int i = 0; i < 5000 && !writing(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(writing());
    ::kill(child.pid, signal);
    finishTool(child);
    EXPECT_EQ(child.exitCode, 128 + signal);
    std::filesystem::remove(path(".stderr"));
    EXPECT_EQ(e2e::folderNames(folder_), std::vector<std::string>{"slow.png"});
    EXPECT_EQ(file("slow.png"), (Bytes{'o', 'l', 'd'}));
  }
}

// A tall picture passes through in bands: the memory used stays far below the picture's size.
TEST_F(Render, LargeSizesStayInBoundedMemory) {
  // 1,000 × 32,768 pixels, 32 MiB as one byte each; one step per pixel keeps it quick.
  Background tall;
  spawnTool(
      tall, folder_,
      {"render", "--size", "1000x32768", "--max-iter", "1", "--threads", "2", "-o", "tall.png"});
  finishTool(tall);
  ASSERT_EQ(tall.exitCode, 0) << e2e::readText(path(".stderr"));
  // (Not under a sanitizer or an emulator, whose own memory the figure includes.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(TROLLDYP_EMULATED)
  EXPECT_LT(tall.maxRssKB, 24 * 1024);
#endif
  std::string error;
  const auto frame = png::readPng(path("tall.png").string(), error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->width, 1000);
  EXPECT_EQ(frame->height, 32768);
}

}  // namespace
}  // namespace tooltest
