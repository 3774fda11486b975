// Bad command lines of the program and of every tool in the project's words: one line that names
// the option and what it takes, never CLI11's own wording.
#include "tools/tools_support.h"

namespace tooltest {
namespace {

// Adds nothing to ToolRun; it gives these tests their own suite name, with run and folder_ from
// the base.
class UsageMessages : public ToolRun {};

// One table serves the program and its tools: a case whose first argument is an option goes to the
// program itself, one that starts with a word such as render goes to that tool. The files the
// cases name, such as a.TDP or p.prn, are not created here, so the expected message must not
// depend on their being there.
TEST_F(UsageMessages, NameTheOptionAndWhatItTakes) {
  const struct {
    std::vector<std::string> args;
    // A tool's line starts with the tool's name, as in "info: FILE.TDP is required: the picture
    // file".
    const char* line;  // after "trolldyp: "
  } cases[] = {
      {{"--scale", "0"}, "--scale takes a whole number 1..16, not \"0\""},
      {{"--scale", "big"}, "--scale takes a whole number 1..16, not \"big\""},
      {{"--scale", "2", "--scale", "3"},
       "--scale is given 2 times; it takes one value: a whole number 1..16"},
      {{"--memory"}, "--memory needs a value: a whole number 0..4294967295"},
      {{"--display", "tv"}, "--display takes auto, sdl, terminal or none, not \"tv\""},
      {{"--rows", "30"}, "--rows takes 25, 43 or 50, not \"30\""},
      {{"--aspect", "16:9"}, "--aspect takes 4:3 or square, not \"16:9\""},
      {{"--keys", "x", "--keys-file", "k"}, "--keys and --keys-file cannot be used together"},
      {{"--bogus"}, "unknown option --bogus (see trolldyp --help)"},
      {{"--scale", "1", "2"}, "unexpected argument \"2\" (see trolldyp --help)"},
      {{"render", "--size", "1x1", "--size", "2x2", "-o", "a.png"},
       "render: --size is given 2 times; it takes one value: width x height in pixels, each "
       "1..32768 (a .TDP: 640x350)"},
      {{"render", "--max-iter", "0", "-o", "a.png"},
       "render: --max-iter takes a whole number 1..32767, not \"0\""},
      {{"render", "-o"},
       "render: --output needs a value: OUT.png or OUT.TDP (with --resume: "
       "OUT.TDP)"},
      {{"render", "--size", "64", "-o", "a.png"},
       "render: --size takes WxH with each part 1..32768, not \"64\""},
      {{"render", "--resume", "a.TDP", "--size", "3x3"},
       "render: --size and --resume cannot be used together"},
      {{"render", "--aspect", "4:3", "-o", "a.TDP"},
       "render: --aspect is for a PNG; a .TDP picture is the program's 640x350 rows"},
      {{"convert", "a.TDP", "-o", "a.jpg"}, "convert: -o takes a .png file, not \"a.jpg\""},
      {{"convert", "a.TDP", "-o", "a.png", "--scale", "17"},
       "convert: --scale takes a whole number 1..16, not \"17\""},
      {{"info"}, "info: FILE.TDP is required: the picture file"},
      {{"info", "a.TDP", "--jsn"}, "info: unknown option --jsn (see trolldyp info --help)"},
      {{"printout", "p.prn", "-o", "p.png", "--paper", "a3"},
       "printout: --paper takes a4 or letter, not \"a3\""},
      {{"printout", "p.prn", "-o", "p.png", "--dpi", "10"},
       "printout: --dpi takes a whole number 50..600, not \"10\""},
  };
  for (const auto& c : cases) {
    // Only labels a failure: {"--scale", "0"} gives "--scale 0 ".
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // The command line fails before anything runs.
    const e2e::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // Compares all of standard error, not a part of it, so a second line, a usage text or a
    // missing line end fails too.
    EXPECT_EQ(r.err, "trolldyp: " + std::string(c.line) + "\n");
    EXPECT_EQ(r.out, "");
  }
  // Looked at once, after the last case: a file left by one of them fails here, without the trace
  // that names the case.
  EXPECT_TRUE(e2e::folderNames(folder_).empty());
}

}  // namespace
}  // namespace tooltest
