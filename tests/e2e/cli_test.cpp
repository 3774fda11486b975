// The command line and headless runs of the built binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "e2e/run_trolldyp.h"
#include "frontend/png/png_file.h"
#include "frontend/render/font.h"
#include "manual/help_text.h"
#include "manual/manual.h"
#include "numeric/extended.h"
#include "picture/kernel_choice.h"

namespace e2e {
namespace {

using Cli = TrolldypRun;

// A dump that is missing or cut short makes the parser throw, which fails the test that asked for
// it.
nlohmann::json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

TEST_F(Cli, HelpIsTheManualsPageAndListsEveryOption) {
  const RunResult r = run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, manual::helpPage());
  // Each option heads its lines with its value as the manual's row gives it.
  for (const char* name :
       {"--display", "--keys", "--keys-file", "--adapter", "--rows", "--memory", "--printer",
        "--threads", "--scale", "--aspect", "--desktop", "--help", "--version"}) {
    const manual::Option& row = manual::option(name);
    // The line break and two blanks tie the match to the start of a line, and the line break added
    // in the search ties it to the end. Without the latter, --keys would also be found in the line
    // of --keys-file.
    std::string head = "\n  ";
    if (row.shortName) head += std::string(row.shortName) + ", ";
    head += name;
    if (row.value) head += std::string(" ") + row.value;
    EXPECT_NE(r.out.find(head + "\n"), std::string::npos) << head;
  }
  for (const auto& line : {"F12: ", "Ctrl-L: ", "TROLLDYP_FONT_DIR=", "128 + N: ", "{poll N}: "})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  std::size_t longest = 0;
  // Walks the output line by line; a last line without a line break is measured too.
  for (std::size_t start = 0, end; start < r.out.size(); start = end + 1) {
    end = r.out.find('\n', start);
    if (end == std::string::npos) end = r.out.size();
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the limit is
    // in characters, not bytes: "€" is three bytes but counts as one.
    for (std::size_t i = start; i < end; ++i)
      if ((static_cast<unsigned char>(r.out[i]) & 0xC0) != 0x80) ++characters;
    longest = std::max(longest, characters);
  }
  EXPECT_LE(longest, 100u);
}

TEST_F(Cli, EachToolsHelpEndsWithTheToolsExitCodes) {
  for (const char* tool : {"render", "convert", "info", "printout", "movie"}) {
    const RunResult r = run({tool, "--help"});
    EXPECT_EQ(r.exitCode, 0) << tool;
    const std::string footer = manual::toolHelpFooter() + "\n";
    // Must stop the test here: with a shorter output the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(r.out.size(), footer.size()) << tool;
    EXPECT_EQ(r.out.substr(r.out.size() - footer.size()), footer) << tool;
  }
}

TEST_F(Cli, VersionIsPrintedWithTheKernel) {
  // Settings left in the caller's environment would change the kernel and cycle line, so the
  // defaults are checked with both variables removed.
  unsetenv("TROLLDYP_KERNEL");
  unsetenv("TROLLDYP_CYCLES");
  const RunResult r = run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  const std::string arithmetic = std::string("arithmetic ") + numeric::kExtArithmetic + "\n";
  EXPECT_EQ(r.out, std::string("trolldyp 2.01\nkernel ") + kernelName(bestKernel()) +
                       ", cycle detection on\n" + arithmetic);
  setenv("TROLLDYP_KERNEL", "portable", 1);
  setenv("TROLLDYP_CYCLES", "0", 1);
  const RunResult portable = run({"--version"});
  // Removed before the check, so that the settings do not leak into later tests of the same
  // process.
  unsetenv("TROLLDYP_KERNEL");
  unsetenv("TROLLDYP_CYCLES");
  EXPECT_EQ(portable.out, "trolldyp 2.01\nkernel portable, cycle detection off\n" + arithmetic);
}

TEST_F(Cli, BadOptionsAndScriptsStopBeforeAnythingRuns) {
  // Each case pairs a command line with a fragment its message must hold. Most give a display and
  // a script as well, so that the option under test is what stops the run. Script positions count
  // from 1: the brace in "x{Foo}" is at 2, the one in "ab{Enter" at 3.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"extra"}, "extra"},
      {{"--display", "tv", "--keys", "x"}, "--display"},
      {{"--adapter", "hercules", "--display", "none", "--keys", "x"}, "--adapter"},
      {{"--rows", "30", "--display", "none", "--keys", "x"}, "--rows"},
      {{"--rows", "43", "--adapter", "cga", "--display", "none", "--keys", "x"},
       "--rows 43 needs an EGA or VGA"},
      {{"--rows", "50", "--display", "none", "--keys", "x"}, "--rows 50 needs a VGA"},
      {{"--rows", "50", "--adapter", "mono", "--display", "none", "--keys", "x"},
       "--rows 50 needs a VGA"},
      {{"--memory", "-1", "--display", "none", "--keys", "x"}, "--memory"},
      {{"--memory", "lots", "--display", "none", "--keys", "x"}, "--memory"},
      {{"--threads", "0", "--display", "none", "--keys", "x"}, "--threads"},
      {{"--scale", "0", "--display", "none", "--keys", "x"}, "--scale"},
      {{"--aspect", "16:9", "--display", "none", "--keys", "x"}, "--aspect"},
      {{"--display", "none", "--keys", "x", "--keys-file", "k.txt"},
       "--keys and --keys-file cannot be used together"},
      {{"--display", "none"}, "--display none needs a key script"},
      {{"--display", "none", "--keys", "x{Foo}"}, "key script, position 2: unknown key name {Foo}"},
      {{"--display", "none", "--keys", "{poll}x"}, "{poll} needs a number"},
      {{"--display", "none", "--keys", "ab{Enter"}, "key script, position 3: unclosed {"},
      {{"--display", "none", "--keys", "€"}, "not in code page 865"},
      {{"--display", "none", "--keys-file", "missing.txt"},
       "cannot read the key script file missing.txt"},
      {{"--keys", "x"}, "no display can be opened"},
      {{"--display", "sdl", "--keys", "x"}, "display"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    // Names the command line in a failure, since the cases share the checks below.
    SCOPED_TRACE(joined);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");  // the program never ran: no final screen
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("trolldyp: ", 0), 0u) << r.err;
    // Exactly one line break: the message is a single, finished line, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Checked after the whole table: none of the refused runs may leave a file in the test's folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// The table above checks that this command line is refused; here the message must also tell the
// user how to run without a display.
TEST_F(Cli, NoDisplayErrorNamesTheChoices) {
  const RunResult r = run({"--keys", "x"});
  EXPECT_NE(r.err.find("use --display none with --keys or --keys-file"), std::string::npos)
      << r.err;
}

// The program opens with the about box over the status screen, which waits for a key; Esc closes
// it and A in the menu quits with exit code 0. Its shutdown sets the text mode again, so the final
// screen is blank.
constexpr const char* kQuit = "{Esc}A";

TEST_F(Cli, DumpShowsTheStartScreen) {
  // The dump comes before the quit keys, so it records the opening screen and not the blank one
  // left at the end.
  const RunResult r = runScript(std::string("{dump d.json}") + kQuit);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  const auto dump = readJson(path("d.json"));
  EXPECT_EQ(dump["mode"], 3);
  EXPECT_EQ(dump["rows"], 25);
  // The title starts in the second cell, so the row begins with a blank.
  EXPECT_EQ(dump["text"][0].get<std::string>().rfind(" TROLLDYP v2.01", 0), 0u);
  // Two hex digits for each cell: 1f is background 1 (blue) and foreground f (bright white), here
  // in the first two cells.
  EXPECT_EQ(dump["attributes"][0].get<std::string>().substr(0, 4), "1f1f");
  EXPECT_EQ(dump["cursor"]["visible"], false);
}

TEST_F(Cli, MachineOptionsReachTheMachine) {
  // The program runs in 25 rows whatever the start-up mode had.
  for (const std::vector<std::string>& options : {std::vector<std::string>{},
                                                  {"--rows", "43"},
                                                  {"--adapter", "vga", "--rows", "50"},
                                                  {"--adapter", "vga"}}) {
    // back() on an empty vector is undefined, so the run without options gets a name of its own.
    SCOPED_TRACE(options.empty() ? "defaults" : options.back());
    const RunResult r = runScript(std::string("{dump d.json}") + kQuit, options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = readJson(path("d.json"));
    EXPECT_EQ(dump["mode"], 3);
    EXPECT_EQ(dump["rows"], 25);
    // The dump's row count and its list of text rows are separate fields and must agree.
    EXPECT_EQ(dump["text"].size(), 25u);
  }
  // Adapters the program cannot use end it at start with its message on the final screen.
  for (const char* adapter : {"cga", "mono", "ega64"}) {
    SCOPED_TRACE(adapter);
    const RunResult r = runScript(kQuit, {"--adapter", adapter});
    // Here the program itself ran and gave up, so the code is its own 255 and not the 2 of a
    // refused command line. The message is looked for on standard output, where the final screen
    // goes.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Feil: Trenger EGA kort med minst 128kb RAM, samt fargeskjerm"),
              std::string::npos)
        << r.out;
  }
  // Gives many options at once with values that go together; only the exit code is checked, not
  // what each option does.
  const RunResult all =
      runScript(kQuit, {"--adapter", "ega", "--rows", "25", "--memory", "600", "--printer", "P.PRN",
                        "--threads", "1", "--scale", "3", "--aspect", "square"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
}

// Without the quit keys the program is still running when the script ends. That gives code 3 and
// no message, and what the script had asked for before, such as the dump, is still written.
TEST_F(Cli, UsedUpScriptEndsWithCodeThree) {
  EXPECT_EQ(runScript("").exitCode, 3);
  const RunResult r = runScript("{dump d.json}");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::exists(path("d.json")));
}

TEST_F(Cli, LeftoverTokensAreCounted) {
  // The program ends at A, so the rest is left over: x, y, {poll 4}, z and {dump d.json}. A token
  // in braces counts as one, which makes five, and the dump among them must not be written.
  const RunResult r = runScript(std::string(kQuit) + "xy{poll 4}z{dump d.json}");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "trolldyp: 5 key script tokens were not used\n");
  EXPECT_FALSE(std::filesystem::exists(path("d.json")));
}

TEST_F(Cli, ScriptFileMaySpanLines) {
  // Mixes both kinds of line end and an empty line, none of which may count as a key. Binary mode
  // keeps the bytes as given, and the unnamed stream closes at the end of the statement, so the
  // file is complete before the run starts.
  std::ofstream(path("script.txt"), std::ios::binary) << "{dump d.json}\r\n\r\n{Esc}\nA\n";
  const RunResult r = run({"--display", "none", "--keys-file", "script.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::exists(path("d.json")));
}

TEST_F(Cli, FileNamesAreWrittenAsGivenNeverRun) {
  // If the name ever reached a shell, the semicolon would start a second command that makes the
  // file b, and $(touch c) would make c. The test wants one file with the odd name and neither of
  // the others.
  const RunResult r = runScript(std::string("{dump a;touch b $(touch c).json}") + kQuit);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(path("a;touch b $(touch c).json")));
  EXPECT_FALSE(std::filesystem::exists(path("b")));
  EXPECT_FALSE(std::filesystem::exists(path("c")));
}

TEST_F(Cli, UnwritableSnapshotFailsTheRun) {
  // The folder nodir does not exist, so the picture cannot be created; the run must fail with code
  // 2 and name the path as the script gave it.
  const RunResult r = runScript("{snap nodir/s.png}x");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("trolldyp: cannot write nodir/s.png", 0), 0u) << r.err;
}

TEST_F(Cli, SnapshotShowsTheScreen) {
  const RunResult r = runScript(std::string("{snap s.png}") + kQuit);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string error;
  const auto snap = png::readPng(path("s.png").string(), error);
  // Stops the test before the pointer is used; the size checks that follow likewise come before
  // any pixel is read.
  ASSERT_TRUE(snap) << error;
  // 80 columns of 8 pixels and 25 rows of 14 lines give 640 x 350.
  ASSERT_EQ(snap->width, 640);
  ASSERT_EQ(snap->height, 350);
  const auto fonts = render::loadFonts(error);
  ASSERT_TRUE(fonts) << error;
  // The title row: "TROLLDYP" from the second cell, bright white on blue.
  const render::Rgb white{0xFF, 0xFF, 0xFF}, blue{0, 0, 0xAA};
  const std::string title = "TROLLDYP";
  // Compares the title pixel by pixel with the font. Letter i stands in cell i + 1, so T covers x
  // = 8..15. Each glyph line is one byte with the leftmost pixel in the top bit: 0x80 >> x picks
  // pixel x, white when set and blue when clear.
  for (std::size_t i = 0; i < title.size(); ++i) {
    const std::uint8_t* glyph = fonts->font14.glyph(static_cast<std::uint8_t>(title[i]));
    for (int line = 0; line < 14; ++line)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(snap->at(int(i + 1) * 8 + x, line), (glyph[line] & (0x80 >> x)) ? white : blue)
            << i;
  }
}

}  // namespace
}  // namespace e2e
