// Faults tried on the built binary: a full disk (a lowered file size limit) on a save, an
// overwrite, a snapshot and a dump; a folder that cannot be written; a picture file that cannot be
// read, or that goes between the file list and the load; a printer file that cannot be written;
// the console fonts missing; SIGTERM and SIGHUP while a picture is computed; random keystrokes.
// Each ends with the program's own message or one line on standard error, and nothing on the disk
// changes except by a write that completed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

using Faults = TrolldypRun;

const std::string kWriteFailure = " Feil under skriving til datafil. Trykk ESC";
const std::string kOpenFailure = " Feil under åpning av datafil. Trykk ESC";

// The whole picture does not fit under the limit: saved as a new file or over GOOD.TDP (J at the
// overwrite question), the save reports the write failure and the folder holds what it held.
TEST_F(Faults, AFullDiskOnASaveOrAnOverwriteLeavesTheFolderAsItWas) {
  const RunResult first = runScript("{Esc}V{poll 1}{Esc}{Esc}Lgood{Enter}A");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Bytes good = readBytes(path("GOOD.TDP"));
  ASSERT_GT(good.size(), kFileHeaderSize);
  ASSERT_LT(good.size(), 4096u);

  const struct {
    const char* what;
    const char* keys;
  } cases[] = {
      {"a new file", "{Esc}V{Esc}Lbig{Enter}"},
      {"over an earlier file", "{Esc}V{Esc}Lgood{Enter}J"},
  };
  fileSizeLimit = 8192;  // the whole picture takes some 17 KB
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = runScript(c.keys);
    EXPECT_EQ(r.exitCode, 3) << r.err;  // the script is used up at the error box
    EXPECT_NE(r.out.find(kWriteFailure), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"GOOD.TDP"});
    EXPECT_EQ(readBytes(path("GOOD.TDP")), good);
  }
}

// A snapshot or dump the disk cannot take ends the run with exit code 2 and one line on standard
// error; an earlier file of that name stays as it was and no temporary file is left.
TEST_F(Faults, AFullDiskOnASnapshotOrADumpKeepsTheEarlierFile) {
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"a.png", "{Esc}V{snap a.png}"},
      {"a.json", "{Esc}V{dump a.json}"},
  };
  fileSizeLimit = 1024;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path(c.name), Bytes{'o', 'l', 'd'});
    const RunResult r = runScript(c.keys);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, std::string("trolldyp: cannot write ") + c.name + ": File too large\n");
    EXPECT_EQ(readBytes(path(c.name)), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{c.name});
    std::filesystem::remove(path(c.name));
  }
}

// A folder that cannot be written: a save, new or over an earlier file, fails at its start with the
// open failure, and the folder is as it was (an earlier file was never emptied in place).
TEST_F(Faults, AFolderThatCannotBeWrittenKeepsEveryFile) {
  const RunResult first = runScript("{Esc}V{poll 1}{Esc}{Esc}Lgood{Enter}A");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Bytes good = readBytes(path("GOOD.TDP"));
  std::filesystem::permissions(path("GOOD.TDP"), std::filesystem::perms(0666));
  std::filesystem::permissions(folder_, std::filesystem::perms(0555));
  asNobody = true;
  for (const char* keys : {"big{Enter}", "good{Enter}J"}) {
    SCOPED_TRACE(keys);
    const RunResult r = runScript(std::string("{Esc}V{poll 1}{Esc}{Esc}L") + keys);
    if (r.exitCode == 124) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(r.exitCode, 3) << r.err;  // the script is used up at the error box
    EXPECT_NE(r.out.find(kOpenFailure), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"GOOD.TDP"});
    EXPECT_EQ(readBytes(path("GOOD.TDP")), good);
  }
  std::filesystem::permissions(folder_, std::filesystem::perms(0700));
}

// A picture file that cannot be read (no permissions) is listed, but its load fails to open it:
// the open failure, and the picture as it was.
TEST_F(Faults, APictureFileThatCannotBeReadIsAnOpenFailure) {
  {
    Codec codec;
    writeBytes(path("LOCKED.TDP"), codec.pictureFile(HeaderValues{}, patternRows(3)));
  }
  std::filesystem::permissions(path("LOCKED.TDP"), std::filesystem::perms::none);
  std::filesystem::permissions(folder_, std::filesystem::perms(0755));
  asNobody = true;
  const RunResult r = runScript("{Esc}V{poll 1}{Esc}{Esc}HN{Enter}");
  if (r.exitCode == 124) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_NE(r.out.find(kOpenFailure), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" LOCKED.TDP "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// Between the file list and the load, the chosen file goes, or a folder takes its name: the load
// fails to open it, with the open failure, and the picture stays as it was. The run is held at the
// list by dumps into two pipes, which the test reads one after the other.
TEST_F(Faults, APictureFileGoneBetweenTheListAndTheLoadIsAnOpenFailure) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "replaced by a folder" : "removed");
    std::filesystem::remove_all(path("GONE.TDP"));
    {
      Codec codec;
      HeaderValues values;
      values.maxIter = 500;
      writeBytes(path("GONE.TDP"), codec.pictureFile(values, patternRows(3)));
    }
    for (const char* pipe : {"held.json", "go.json"}) {
      std::filesystem::remove(path(pipe));
      ASSERT_EQ(::mkfifo(path(pipe).c_str(), 0600), 0);
    }
    const pid_t child = start({"--display", "none", "--keys",
                               "{Esc}V{poll 1}{Esc}{Esc}HN{dump held.json}{dump go.json}{Enter}"
                               "{dump e.json}{Esc}{dump s.json}A"});
    ASSERT_GT(child, 0);
    readText(path("held.json"));  // the list is shown and the run waits at the next pipe
    std::filesystem::remove(path("GONE.TDP"));
    if (folder) std::filesystem::create_directory(path("GONE.TDP"));
    readText(path("go.json"));
    const RunResult r = finish(child);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto box = readJson(path("e.json"));
    EXPECT_EQ(dumpTextLike(box, 3, 3, kOpenFailure), kOpenFailure);
    EXPECT_NE(dumpRow(box, 5).find(" HENTER "), std::string::npos);
    const auto status = readJson(path("s.json"));
    EXPECT_EQ(dumpTextLike(status, 54, 19, "Maks iterasjoner: 320"), "Maks iterasjoner: 320");
    EXPECT_EQ(dumpTextLike(status, 54, 24, "Linjer: 1/350"), "Linjer: 1/350");
  }
}

// The printer file: one that cannot be written (a folder of its name, a read-only file) or a full
// disk gives one warning on standard error, the printing goes on without it, and the bytes the file
// held before stay as they were; on the full disk the bytes that fitted follow them.
TEST_F(Faults, APrinterFileThatCannotBeWrittenKeepsItsBytes) {
  // The zoom into the main cardioid, then D: a printer stream of 28,748 bytes.
  const std::string script = "{Esc}V{poll 1}{Esc}{Enter}NV{poll 1}{Esc}D{Esc}AN";
  const RunResult whole = runScript(script, {"--printer", "WHOLE.PRN"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const Bytes stream = readBytes(path("WHOLE.PRN"));
  ASSERT_EQ(stream.size(), 28748u);
  const Bytes earlier(1000, 'e');

  std::filesystem::create_directory(path("DIR.PRN"));
  const RunResult folder = runScript(script, {"--printer", "DIR.PRN"});
  EXPECT_EQ(folder.exitCode, 0);
  EXPECT_EQ(folder.err,
            "trolldyp: cannot write the printer file DIR.PRN: Is a directory; printer output is "
            "dropped\n");

  writeBytes(path("FULL.PRN"), earlier);
  fileSizeLimit = 8192;
  const RunResult full = runScript(script, {"--printer", "FULL.PRN"});
  fileSizeLimit = 0;
  EXPECT_EQ(full.exitCode, 0);
  EXPECT_EQ(full.err,
            "trolldyp: cannot write the printer file FULL.PRN: File too large; printer output is "
            "dropped\n");
  Bytes expected = earlier;
  expected.insert(expected.end(), stream.begin(), stream.begin() + (8192 - 1000));
  EXPECT_EQ(readBytes(path("FULL.PRN")), expected);

  writeBytes(path("LOCKED.PRN"), earlier);
  std::filesystem::permissions(path("LOCKED.PRN"), std::filesystem::perms(0444));
  std::filesystem::permissions(folder_, std::filesystem::perms(0777));
  asNobody = true;
  const RunResult locked = runScript(script, {"--printer", "LOCKED.PRN"});
  EXPECT_EQ(locked.exitCode, 0);
  EXPECT_EQ(locked.err,
            "trolldyp: cannot write the printer file LOCKED.PRN: Permission denied; printer output "
            "is dropped\n");
  EXPECT_EQ(readBytes(path("LOCKED.PRN")), earlier);
}

// Without the console fonts the window cannot draw text: one line on standard error naming the
// font file and its package, exit code 2, before any window opens. A headless run that takes a
// snapshot needs them too.
TEST_F(Faults, MissingConsoleFontsEndTheRunBeforeItStarts) {
  std::filesystem::create_directory(path("nofonts"));
  environment_.emplace_back("TROLLDYP_FONT_DIR", path("nofonts").string());
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
#ifdef TROLLDYP_HAVE_WINDOW
      {"the window", {"--display", "sdl"}},
#endif
      {"a snapshot", {"--display", "none", "--keys", "{snap s.png}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("cp865-8x8.psf.gz"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("console-data"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"nofonts"});
  }
}

// A picture of the seahorse valley at the largest iteration limit, which takes seconds of one
// core: a version-0 file of no rows, so that showing it computes every row.
Bytes slowPictureFile() {
  HeaderValues values;
  values.version = 0;
  values.maxIter = 32767;
  values.xMin = -0.7436450;
  values.xMax = -0.7436440;
  values.yMin = 0.1318250;
  values.yMax = 0.1318260;
  return headerBytes(values);
}

// SIGTERM or SIGHUP while a picture is computed ends the run at once by that signal, leaving the
// folder as it was and nothing on standard error.
TEST_F(Faults, SigtermAndSighupWhileComputingEndTheRunCleanly) {
  writeBytes(path("SLOW.TDP"), slowPictureFile());
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(path("held.json"));
    ASSERT_EQ(::mkfifo(path("held.json").c_str(), 0600), 0);
    const pid_t child = start(
        {"--display", "none", "--threads", "1", "--keys", "{Esc}H{Enter}{dump held.json}V{Esc}AN"});
    ASSERT_GT(child, 0);
    readText(path("held.json"));  // loaded; the next key shows the picture
    std::filesystem::remove(path("held.json"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(child, signal), 0);
    const auto begun = std::chrono::steady_clock::now();
    const RunResult r = finish(child);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2));
    EXPECT_EQ(r.exitCode, 128 + signal);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"SLOW.TDP"});
    EXPECT_EQ(readBytes(path("SLOW.TDP")), slowPictureFile());
  }
}

// The keys of the random keystrokes: the menu's letters (but A, which would quit at once so often
// that the runs were mostly start-ups), the answers, digits and signs for the number fields, the
// zoom window's keys, the editing and moving keys, Esc and Enter often.
const std::vector<std::string> kRandomKeys = {
    "H",
    "V",
    "L",
    "R",
    "N",
    "J",
    "n",
    "j",
    "y",
    "0",
    "1",
    "2",
    "5",
    "9",
    ".",
    "-",
    "+",
    "e",
    "h",
    "s",
    "d",
    "D",
    "b",
    "x",
    "{Space}",
    "{Enter}",
    "{Enter}",
    "{Esc}",
    "{Esc}",
    "{Esc}",
    "{Tab}",
    "{Backspace}",
    "{Del}",
    "{Ins}",
    "{Up}",
    "{Down}",
    "{Left}",
    "{Right}",
    "{Home}",
    "{End}",
    "{PgUp}",
    "{PgDn}",
    "{Ctrl-Y}",
    "{F1}",
    "{F10}",
    "{Ctrl-Up}",
    "{ScrollLock}",
};

// After the random keys: Esc out of whatever is open, N to a save question that Esc cannot answer
// (or the new-values dialog, left with Esc again), then quit, with N to the question of a picture
// still unsaved.
const std::string kWayOut = "{Esc}{Esc}{Esc}{Esc}{Esc}N{Esc}{Esc}{Esc}{Esc}{Esc}{Home}AN";

// The number of tokens a run left unused, from its standard error ("… N key script tokens were not
// used"), and the rest of standard error.
std::size_t unusedTokens(std::string& err) {
  const std::string marker = " key script tokens were not used\n";
  const std::size_t at = err.find(marker);
  if (at == std::string::npos) return 0;
  std::size_t begin = err.rfind("trolldyp: ", at);
  const std::size_t count = std::stoul(err.substr(begin + 10, at - begin - 10));
  err.erase(begin, at + marker.size() - begin);
  return count;
}

// 10,000 random keystrokes (a fixed seed), each entering at the first key check so that no picture
// is computed for long, typed into the program through every menu, dialog and the zoom window:
// no crash and no sanitizer finding, and afterwards it still answers Esc and quits. A quit chosen
// in the menu ends a run early; the next run goes on with the keys left.
TEST_F(Faults, TenThousandRandomKeystrokesLeaveTheProgramAnsweringEscAndQuitting) {
  std::mt19937 random(17);
  std::vector<std::string> keys;
  for (int i = 0; i < 10000; ++i) keys.push_back(kRandomKeys[random() % kRandomKeys.size()]);
  // Each random key is one token of two ({poll 1}x), Scroll Lock (no keystroke) one of one; the
  // way out is 14 tokens.
  constexpr std::size_t kWayOutTokens = 14;
  const auto tokensOf = [](const std::string& key) -> std::size_t {
    return key == "{ScrollLock}" ? 1 : 2;
  };
  std::size_t left = keys.size();
  while (left > 0) {
    std::string script = "{Esc}";
    for (std::size_t i = keys.size() - left; i < keys.size(); ++i)
      script += (tokensOf(keys[i]) == 2 ? "{poll 1}" : "") + keys[i];
    script += kWayOut;
    const RunResult r = runScript(script, {"--printer", "/dev/null"});
    std::string err = r.err;
    const std::size_t unused = unusedTokens(err);
    ASSERT_EQ(r.exitCode, 0) << "with " << left << " keys left: " << r.err << r.out;
    ASSERT_EQ(err, "") << "with " << left << " keys left";
    std::size_t stillLeft = 0;
    for (std::size_t rest = unused > kWayOutTokens ? unused - kWayOutTokens : 0; rest > 0;)
      rest -= std::min(rest, tokensOf(keys[keys.size() - 1 - stillLeft++]));
    ASSERT_LT(stillLeft, left) << "a run typed none of the keys";
    left = stillLeft;
  }
}

}  // namespace
}  // namespace e2e
