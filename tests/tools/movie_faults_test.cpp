// trolldyp movie when it cannot or may not finish: bad input is one line and exit code 2 or 1,
// Ctrl-C is exit code 130, and in every case nothing is written and an older output stays as it
// was.
#include "tools/tools_support.h"

namespace tooltest {
namespace {

// Each test lists the folder, runs the command so that it fails or is interrupted, and expects the
// same listing afterwards. The listing shows new files but not changed contents, so an old.gif of
// three known bytes is compared as well. SetUp lays out one input for each kind of refusal, and it
// does so before a test takes its listing, so these files count as already there.
class MovieFaults : public ToolRun {
 protected:
  void SetUp() override {
    ToolRun::SetUp();
    e2e::writeBytes(path("old.gif"), Bytes{'o', 'l', 'd'});
    std::ofstream(path("bad.txt")) << "# a dive\n-2.11,1.12,-1.25,1.25\n\n-0.75,-0.74,0.1\n";
    std::ofstream(path("five.txt")) << "-2,1,-1,1\n-1,0,-1,1\n-1,-0.5,0,0.5\n-1,-0.9,0,0.1\n"
                                       "-1,-0.99,0,0.01\n";
    std::ofstream(path("one.txt")) << "-2,1,-1,1,100\n";
    std::ofstream(path("nokeys.log")) << "trolldyp: nothing typed\n";
    e2e::writeBytes(path("NOTAPIC.TDP"), Bytes(70, 'x'));
    // A folder with a file that is not a movie frame: the command must refuse it as output and
    // leave keep.txt in it.
    std::filesystem::create_directory(path("notes"));
    std::ofstream(path("notes/keep.txt")) << "mine";
  }
};

TEST_F(MovieFaults, BadInputWritesNothing) {
  const std::string to = "-0.75,-0.74,0.1,0.11";
  // message is only a part of the expected line. Some limits depend on several options together:
  // 0.1 seconds make 3 frames, too few for the five windows of five.txt, and 33x17 is refused for
  // .webm because its sides are odd.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--to", "nan,1,0,1", "-o", "old.gif"}, 2, "--to must be four finite numbers"},
      {{"--to", "0.5,0.5,0,1", "-o", "old.gif"}, 2, "needs a width"},
      {{"--from", "0,1,2,1", "--to", to, "-o", "old.gif"}, 2, "needs a height"},
      {{"--to", to, "--max-iter", "0", "-o", "old.gif"}, 2, "--max-iter must be"},
      {{"--to", to, "--max-iter", "32768", "-o", "old.gif"}, 2, "1..32767"},
      {{"--to", to, "--max-iter", "100..", "-o", "old.gif"}, 2, "--max-iter must be"},
      {{"--to", to, "-o", "out.avi"}, 2, "-o must name a .gif, .webm or .mp4 file or a folder"},
      {{"--to", to}, 2, "--output is required"},
      {{"-o", "old.gif"}, 2, "name the windows one way"},
      {{"--to", to, "--path", "five.txt", "-o", "old.gif"}, 2, "name the windows one way"},
      {{"--to", to, "--fps", "60", "-o", "old.gif"}, 2, "at most 50 frames a second"},
      {{"--to", to, "--size", "33x17", "--scale", "1", "-o", "m.webm"}, 2, "even width and height"},
      {{"--to", to, "--seconds", "0.04", "-o", "old.gif"}, 2, "fewer than two frames"},
      {{"--path", "five.txt", "--seconds", "0.1", "-o", "old.gif"}, 2, "3 frames cannot show 5"},
      {{"--path", "bad.txt", "-o", "old.gif"}, 1, "bad.txt line 4: not four or five numbers"},
      {{"--path", "one.txt", "-o", "old.gif"}, 1, "one.txt: a movie needs two windows"},
      {{"--path", "none.txt", "-o", "old.gif"}, 1, "cannot read none.txt"},
      {{"NOTAPIC.TDP", "--from", to, "-o", "old.gif"},
       1,
       "NOTAPIC.TDP: not a picture file (\"Ulovlig filformat\")"},
      {{"--from-keylog", "nokeys.log", "-o", "old.gif"}, 1, "nokeys.log: no keys in it"},
      {{"--to", to, "-o", "missing/m.gif"}, 1, "cannot write missing/m.gif"},
      {{"--to", to, "-o", "notes"}, 1, "holds other files than a movie's frames"},
      {{"--to", to, "-o", "bad.txt/"}, 1, "it exists and is not a folder"},
  };
  // Taken once for all cases, so a file left by one of them also fails those after it.
  const std::vector<std::string> before = e2e::folderNames(folder_);
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // A small size keeps a case cheap should it get as far as computing. A case that tests --size
    // itself keeps its own value.
    if (std::find(args.begin(), args.end(), "--size") == args.end())
      args.insert(args.begin(), {"--size", "32x16"});
    // Inserted last so that it ends up first: {"--to", ...} becomes {"movie", "--size", "32x16",
    // "--to", ...}. In the other order --size would stand before the subcommand.
    args.insert(args.begin(), "movie");
    const e2e::RunResult r = run(args);
    const std::string line = testing::PrintToString(c.args);
    EXPECT_EQ(r.exitCode, c.code) << line << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << line << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << ": " << r.err;
    EXPECT_EQ(e2e::folderNames(folder_), before) << line;
    EXPECT_EQ(file("old.gif"), (Bytes{'o', 'l', 'd'})) << line;
  }
  // The listing of the test's folder shows notes only as a name, so its contents need a check of
  // their own.
  EXPECT_EQ(e2e::folderNames(path("notes")), std::vector<std::string>{"keep.txt"});
}

// Ctrl-C stops after the frame being computed: exit code 130, one line, neither the movie nor its
// window list written, the older file of the name untouched.
TEST_F(MovieFaults, CtrlCWritesNothing) {
#ifdef TROLLDYP_EMULATED
  // Under qemu-user the interrupt reaches the emulator, at a moment of its own start-up.
  GTEST_SKIP() << "signals are the emulator's under qemu-user";
#endif
  const std::vector<std::string> before = e2e::folderNames(folder_);
  // A single file and a folder of frames, the second of which does not exist beforehand and must
  // not exist afterwards.
  for (const char* output : {"old.gif", "frames/"}) {
    SCOPED_TRACE(output);
    // Sixty seconds of movie on one thread with a high limit is a long job, so the interrupt
    // arrives while frames are still being computed. A run that finished first would write its
    // files and fail the test.
    const pid_t child =
        start({"movie", "--to", "-0.7487,-0.7413,0.0998,0.1042", "--max-iter", "2500", "--threads",
               "1", "--seconds", "60", "--windows", "w.txt", "-o", output});
    interruptSoon(child);
    const e2e::RunResult r = finish(child);
    EXPECT_EQ(r.exitCode, 130);
    // The output is named as it was typed, with the slash of "frames/" kept.
    EXPECT_NE(r.err.find("movie: stopped; " + std::string(output) + " was not written"),
              std::string::npos)
        << r.err;
    // The unchanged listing covers w.txt and the frames folder together.
    EXPECT_EQ(e2e::folderNames(folder_), before);
    EXPECT_EQ(file("old.gif"), (Bytes{'o', 'l', 'd'}));
  }
}

// A full disk (a file size limit) fails the write with exit code 1 and leaves nothing.
TEST_F(MovieFaults, FullDiskWritesNothing) {
  // The limit has to be set before run starts the command. It applies to each file, so a movie
  // fails once it grows past 20000 bytes.
  fileSizeLimit = 20000;
  const std::vector<std::string> before = e2e::folderNames(folder_);
#ifdef TROLLDYP_HAVE_VIDEO
  const char* const outputs[] = {"old.gif", "m.mp4", "frames"};
#else
  const char* const outputs[] = {"old.gif", "frames"};  // a build without the video module
#endif
  for (const char* output : outputs) {
    const e2e::RunResult r =
        run({"movie", "--to", "-0.75,-0.74,0.1,0.11", "--seconds", "0.4", "-o", output});
    EXPECT_EQ(r.exitCode, 1) << output << ": " << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    // Checked after each output, so a partial m.mp4 or a frames folder is reported against the run
    // that left it.
    EXPECT_EQ(e2e::folderNames(folder_), before) << output;
  }
  EXPECT_EQ(file("old.gif"), (Bytes{'o', 'l', 'd'}));
}

// Looks only for the names of the options and the word "pictures", so the wording and layout of
// the help can change freely.
TEST_F(MovieFaults, HelpListsTheOptions) {
  const e2e::RunResult help = run({"movie", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--from", "--to", "--path", "--from-keylog", "--seconds", "--fps", "--size", "--max-iter",
        "--aspect", "--scale", "--threads", "--windows", "--quiet", "--output", "pictures"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tooltest
