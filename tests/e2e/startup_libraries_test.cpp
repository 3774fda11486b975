// What a run loads: the window's, the terminal graphics' and the PDF output's libraries (SDL2,
// libchafa, cairo) come in modules that only the frontend or tool that uses them loads, so that the
// command line, the tools and the headless runs load none of them. The dynamic linker's own
// account (LD_DEBUG=libs, on standard error) names every shared object a run loads, dlopen's
// included. A module is looked for only beside the executable's real path: a copy of the binary
// in a folder without them says which module is missing, with the exit code of a frontend or an
// output that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The names in the dynamic linker's account of what the modules bring.
const char* const kModuleLibraries[] = {"libSDL2",
                                        "libchafa",
                                        "libcairo",
                                        "libglib",
                                        "trolldyp-window",
                                        "trolldyp-pdf",
                                        "trolldyp-terminal-graphics",
                                        "libavcodec"};

// A printer file of one graphics line (ESC K, two columns of all eight pins).
constexpr char kPrinterLine[] = "\x1bK\x02\x00\xff\xff\r\n";

// The run's own lines on standard error, without the dynamic linker's.
std::string messages(const RunResult& r) {
  std::string kept;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("trolldyp", 0) == 0) kept += line + "\n";
  return kept;
}

class StartupLibraries : public TrolldypRun {
 protected:
  void SetUp() override {
    TrolldypRun::SetUp();
    environment_.emplace_back("LD_DEBUG", "libs");
    std::ofstream(path("line.prn"), std::ios::binary).write(kPrinterLine, sizeof kPrinterLine - 1);
  }

  // The libraries of kModuleLibraries that a run's account names.
  static std::vector<std::string> moduleLibrariesLoaded(const RunResult& r) {
    std::vector<std::string> loaded;
    for (const char* name : kModuleLibraries)
      if (r.err.find(name) != std::string::npos) loaded.emplace_back(name);
    return loaded;
  }

  // The account is there at all: the C library is named in it.
  static bool accountGiven(const RunResult& r) {
    return r.err.find("calling init: ") != std::string::npos &&
           r.err.find("libc.so") != std::string::npos;
  }
};

#ifndef TROLLDYP_EMULATED
// Under qemu-user the account would be the emulator's as well as the program's.

TEST_F(StartupLibraries, TheCommandLineTheToolsAndHeadlessRunsLoadNoneOfTheModules) {
  const std::vector<std::vector<std::string>> runs = {
      {"--version"},
      {"--help"},
      {"render", "--help"},
      {"render", "--max-iter", "20", "--quiet", "-o", "p.TDP"},
      {"render", "--size", "64x35", "--quiet", "-o", "p.png"},
      {"convert", "p.TDP", "-o", "c.png"},
      {"info", "--json", "p.TDP"},
      {"printout", "line.prn", "-o", "line.png"},
      {"movie", "--to", "-0.75,-0.74,0.1,0.11", "--size", "64x35", "--seconds", "0.2", "--quiet",
       "-o", "m.gif"},
      {"--display", "none", "--keys", "{Esc}V{Esc}AN"},
  };
  for (const std::vector<std::string>& args : runs) {
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << messages(r);
    ASSERT_TRUE(accountGiven(r)) << args[0];
    EXPECT_EQ(moduleLibrariesLoaded(r), std::vector<std::string>{}) << args[0];
  }
  EXPECT_TRUE(fs::exists(path("c.png")) && fs::exists(path("line.png")) &&
              fs::exists(path("m.gif")));
}

// The same account sees a module and its library come in where one is used: the PDF output loads
// cairo, and the window loads SDL2 before it finds no display to open.
TEST_F(StartupLibraries, APdfOrTheWindowLoadsItsModuleFromBesideTheBinary) {
  const std::string folder = fs::canonical(testsupport::trolldypBinary()).parent_path().string();
  const RunResult pdf = run({"printout", "line.prn", "-o", "line.pdf"});
  EXPECT_EQ(pdf.exitCode, 0) << messages(pdf);
  EXPECT_TRUE(fs::exists(path("line.pdf")));
  EXPECT_NE(pdf.err.find("calling init: " + folder + "/trolldyp-pdf.so"), std::string::npos);
  const std::vector<std::string> fromPdf = moduleLibrariesLoaded(pdf);
  EXPECT_NE(std::find(fromPdf.begin(), fromPdf.end(), "libcairo"), fromPdf.end());
  EXPECT_EQ(std::find(fromPdf.begin(), fromPdf.end(), "libSDL2"), fromPdf.end());
  EXPECT_EQ(std::find(fromPdf.begin(), fromPdf.end(), "libchafa"), fromPdf.end());
#ifdef TROLLDYP_HAVE_WINDOW
  const RunResult window = run({"--display", "sdl"});
  EXPECT_EQ(window.exitCode, 2);
  EXPECT_NE(window.err.find("trolldyp: cannot open a display"), std::string::npos)
      << messages(window);
  EXPECT_NE(window.err.find("calling init: " + folder + "/trolldyp-window.so"), std::string::npos);
  const std::vector<std::string> loaded = moduleLibrariesLoaded(window);
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), "libSDL2"), loaded.end());
  EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "libcairo"), loaded.end());
#endif
}

// The modules' folder follows the binary's real path: started through a link elsewhere, it finds
// them; a copy elsewhere has none, and each use of one names the module and where it looked, with
// the exit code of a frontend or an output this build lacks. A file of the module's name that is
// not a shared object, or another module, is refused too.
TEST_F(StartupLibraries, AModuleIsLookedForOnlyBesideTheBinarysRealPath) {
  const fs::path built = fs::canonical(testsupport::trolldypBinary());
  fs::create_symlink(built, path("linked"));
  binary = path("linked").string();
  const RunResult linked = run({"printout", "line.prn", "-o", "l.pdf"});
  EXPECT_EQ(linked.exitCode, 0) << messages(linked);
  EXPECT_NE(linked.err.find("calling init: " + built.parent_path().string() + "/trolldyp-pdf.so"),
            std::string::npos);

  fs::create_directory(path("bin"));
  binary = (path("bin") / "trolldyp").string();
  fs::copy_file(built, binary);
  struct Case {
    const char* module;
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
#ifdef TROLLDYP_HAVE_WINDOW
      {"trolldyp-window.so", {"--display", "sdl"}, "trolldyp: no display can be opened: "},
#endif
      {"trolldyp-pdf.so",
       {"printout", "line.prn", "-o", "out.pdf"},
       "trolldyp: printout: cannot write a PDF (out.pdf): "},
  };
  enum class Present { None, NotAModule, AnotherModule };
  for (const Case& c : cases)
    for (const Present present : {Present::None, Present::NotAModule, Present::AnotherModule}) {
      const fs::path module = path("bin") / c.module;
      fs::remove(module);
      if (present == Present::NotAModule) std::ofstream(module) << "not a shared object";
      if (present == Present::AnotherModule)
        fs::copy_file(built.parent_path() / "trolldyp-video.so", module);
      const RunResult r = run(c.args);
      const std::string why =
          present == Present::None
              ? std::string(c.module) + " is not installed (looked in " + path("lib").string() + "/"
          : present == Present::NotAModule ? module.string() + " cannot be loaded: "
                                           : module.string() + " is of another build of trolldyp";
      EXPECT_EQ(r.exitCode, 2) << c.module << ": " << messages(r);
      EXPECT_NE(r.err.find(c.message + std::string("the module ") + why), std::string::npos)
          << messages(r);
    }
  EXPECT_FALSE(fs::exists(path("out.pdf")));
}

#endif

}  // namespace
}  // namespace e2e
