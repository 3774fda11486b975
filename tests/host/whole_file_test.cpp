// Host files written whole or not at all, and the list of temporary files in flight.
#include "host/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/host_test_support.h"
#include "host/temporary_files.h"

namespace {

using hosttest::InTempFolder;
using hosttest::Names;
using WholeFile = InTempFolder;

// Runs the write with the process's file size limit lowered to `bytes` (a full disk) and SIGXFSZ
// ignored; false when the limit cannot be lowered.
bool writeWithFileSizeLimit(rlim_t bytes, const host::Folder& folder, const std::string& path,
                            const std::string& text, bool& written, int& error) {
  rlimit before{};
  if (getrlimit(RLIMIT_FSIZE, &before) != 0) return false;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = bytes;
  const bool lowered = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  if (lowered) {
    written = host::writeWhole(folder, path, text);
    error = errno;
  }
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  return lowered;
}

TEST_F(WholeFile, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
  std::filesystem::create_directory(at("out"));
  writeHostFile("out/a.json", "earlier");
  bool written = true;
  int error = 0;
  if (!writeWithFileSizeLimit(100, folder_, "out/a.json", std::string(1000, 'x'), written, error))
    GTEST_SKIP() << "the file size limit cannot be lowered";
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readHostFile("out/a.json"), "earlier");
  EXPECT_EQ(hostNames(), Names{"out"});
  EXPECT_EQ(hostNames("out"), Names{"a.json"});
}

TEST_F(WholeFile, AWriteReplacesTheFileKeepingItsPermissions) {
  writeHostFile("a.json", "earlier");
  ASSERT_EQ(::chmod(at("a.json").c_str(), 0604), 0);
  ASSERT_TRUE(host::writeWhole(folder_, "a.json", "later"));
  EXPECT_EQ(readHostFile("a.json"), "later");
  struct stat info {};
  ASSERT_EQ(::stat(at("a.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  ASSERT_TRUE(host::writeWhole(folder_, "b.json", ""));
  // An absolute path does not depend on the folder.
  ASSERT_TRUE(host::writeWhole(host::Folder(), at("c.json"), "absolute"));
  EXPECT_EQ(readHostFile("c.json"), "absolute");
  EXPECT_EQ(hostNames(), (Names{"a.json", "b.json", "c.json"}));
}

TEST_F(WholeFile, KeepingAnExistingNameFailsWithEexist) {
  writeHostFile("a.png", "earlier");
  std::filesystem::create_symlink("nowhere", at("link.png"));
  for (const char* name : {"a.png", "link.png"}) {
    errno = 0;
    EXPECT_FALSE(host::writeWhole(folder_, name, "later", host::Existing::Keep)) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(readHostFile("a.png"), "earlier");
  EXPECT_TRUE(host::writeWhole(folder_, "c.png", "new", host::Existing::Keep));
  EXPECT_EQ(hostNames(), (Names{"a.png", "c.png", "link.png"}));
}

// What is not a regular file is written in place: a device, or a link to a file elsewhere.
TEST_F(WholeFile, WhatIsNoRegularFileIsWrittenInPlace) {
  EXPECT_TRUE(host::writeWhole(folder_, "/dev/null", "nothing"));
  std::filesystem::create_directory(at("sub"));
  writeHostFile("sub/target.json", "earlier");
  std::filesystem::create_symlink("sub/target.json", at("link.json"));
  EXPECT_TRUE(host::writeWhole(folder_, "link.json", "later"));
  EXPECT_TRUE(std::filesystem::is_symlink(at("link.json")));
  EXPECT_EQ(readHostFile("sub/target.json"), "later");
}

// A file written in parts (through its stream, as libpng and cairo write) takes its name only at
// commit(); several can be finished first and then named; one given up leaves nothing.
TEST_F(WholeFile, AFileInPartsTakesItsNameAtCommitAndLeavesNothingWhenGivenUp) {
  writeHostFile("b.png", "earlier");
  {
    host::WholeFile a(folder_, "a.png");
    host::WholeFile b(folder_, "b.png");
    ASSERT_TRUE(a.started() && b.started());
    ASSERT_TRUE(a.write("first "));
    std::fputs("part", a.stream());
    ASSERT_TRUE(b.write("second"));
    ASSERT_TRUE(a.finish() && b.finish());
    EXPECT_EQ(hostNames().size(), 3u);  // two temporary files beside the earlier b.png
    EXPECT_EQ(readHostFile("b.png"), "earlier");
    ASSERT_TRUE(a.commit() && b.commit());
  }
  EXPECT_EQ(readHostFile("a.png"), "first part");
  EXPECT_EQ(readHostFile("b.png"), "second");
  {
    host::WholeFile dropped(folder_, "b.png");
    ASSERT_TRUE(dropped.write("never"));
    ASSERT_TRUE(dropped.finish());
  }
  EXPECT_EQ(readHostFile("b.png"), "second");
  EXPECT_EQ(hostNames(), (Names{"a.png", "b.png"}));
  host::WholeFile nowhere(folder_, "no-such-folder/c.png");
  EXPECT_FALSE(nowhere.started());
  EXPECT_EQ(nowhere.error(), ENOENT);
}

// SIGTERM, SIGHUP and SIGINT end a process at once, as they would anyway, but first remove the
// temporary files of writes in flight.
TEST_F(WholeFile, ASignalRemovesTheTemporaryFileOfAWriteInFlight) {
  writeHostFile("a.json", "earlier");
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);
      host::WholeFile file(folder_, "a.json");
      if (!file.write("later") || !file.finish()) ::_exit(120);
      ::raise(signal);
      ::_exit(121);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(hostNames(), Names{"a.json"});
    EXPECT_EQ(readHostFile("a.json"), "earlier");
  }
}

TEST_F(WholeFile, ListedTemporaryFilesAreRemovedAtTheEnd) {
  writeHostFile("t1", "x");
  writeHostFile("t2", "x");
  writeHostFile("t3", "x");
  host::InFlight first(folder_, "t1");
  host::InFlight second(host::Folder(), at("t2"));
  ASSERT_TRUE(first.listed() && second.listed());
  second = host::InFlight();  // named: no longer in flight
  host::removeFilesInFlight();
  EXPECT_EQ(hostNames(), (Names{"t2", "t3"}));
}

}  // namespace
