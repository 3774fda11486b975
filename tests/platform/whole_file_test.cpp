// Host files written whole or not at all, and the list of temporary files in flight.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "dos_test_support.h"
#include "platform/temporary_files.h"

namespace {

using dostest::InTempDir;
using Names = std::vector<std::string>;
using WholeFile = InTempDir;

// Runs the write with the process's file size limit lowered to `bytes` (a full disk) and SIGXFSZ
// ignored; false when the limit cannot be lowered.
bool writeWithFileSizeLimit(rlim_t bytes, const std::string& path, const std::string& text,
                            bool& written, int& error) {
  rlimit before{};
  if (getrlimit(RLIMIT_FSIZE, &before) != 0) return false;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with EFBIG instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
  // soft one again afterwards.
  limited.rlim_cur = bytes;
  const bool lowered = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  if (lowered) {
    written = wholefile::write(path, text);
    // errno is saved at once, before the calls that restore the limit and the handler can change
    // it.
    error = errno;
  }
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  return lowered;
}

TEST_F(WholeFile, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
  std::filesystem::create_directory("out");
  writeHostFile("out/a.json", "earlier");
  bool written = true;
  int error = 0;
  if (!writeWithFileSizeLimit(100, "out/a.json", std::string(1000, 'x'), written, error))
    GTEST_SKIP() << "the file size limit cannot be lowered";
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(readHostFile("out/a.json"), "earlier");
  EXPECT_EQ(hostNames(), Names{"out"});
  // A single entry means that only a.json is there; a temporary file left beside it would make
  // two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), {}), 1);
}

TEST_F(WholeFile, AWriteReplacesTheFileKeepingItsPermissions) {
  writeHostFile("a.json", "earlier");
  // 0604 is a mode a new file would not get under the usual umask, so finding it afterwards shows
  // it was carried over from the earlier file.
  ASSERT_EQ(::chmod("a.json", 0604), 0);
  ASSERT_TRUE(wholefile::write("a.json", "later"));
  EXPECT_EQ(readHostFile("a.json"), "later");
  struct stat info {};
  ASSERT_EQ(::stat("a.json", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  ASSERT_TRUE(wholefile::write("b.json", ""));
  EXPECT_EQ(hostNames(), (Names{"a.json", "b.json"}));
}

TEST_F(WholeFile, KeepingAnExistingNameFailsWithEexist) {
  writeHostFile("a.png", "earlier");
  // The link points to nothing, so a check that follows links would call the name free. The name
  // is still taken and must be refused.
  std::filesystem::create_symlink("nowhere", "link.png");
  for (const char* name : {"a.png", "link.png"}) {
    // Cleared for each name so that EEXIST from the first round cannot pass for the result of the
    // second.
    errno = 0;
    EXPECT_FALSE(wholefile::write(name, "later", wholefile::Existing::Keep)) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(readHostFile("a.png"), "earlier");
  EXPECT_TRUE(wholefile::write("c.png", "new", wholefile::Existing::Keep));
  EXPECT_EQ(hostNames(), (Names{"a.png", "c.png", "link.png"}));
}

// What is not a regular file is written in place: a device, or a link to a file elsewhere.
TEST_F(WholeFile, WhatIsNoRegularFileIsWrittenInPlace) {
  EXPECT_TRUE(wholefile::write("/dev/null", "nothing"));
  std::filesystem::create_directory("sub");
  writeHostFile("sub/target.json", "earlier");
  std::filesystem::create_symlink("sub/target.json", "link.json");
  EXPECT_TRUE(wholefile::write("link.json", "later"));
  // Renaming a new file over the link would replace the link itself and leave the target with its
  // earlier text.
  EXPECT_TRUE(std::filesystem::is_symlink("link.json"));
  EXPECT_EQ(readHostFile("sub/target.json"), "later");
}

TEST_F(WholeFile, TrackedTemporaryFilesAreRemovedAtTheEnd) {
  writeHostFile("t1", "x");
  writeHostFile("t2", "x");
  writeHostFile("t3", "x");
  ASSERT_TRUE(temporary::track("t1"));
  // Tracked by its absolute path and forgotten by its relative one, t2 must be recognised as the
  // same file. Of the three files only t1 is then still tracked and removed; t3 never was.
  ASSERT_TRUE(temporary::track(std::filesystem::absolute("t2").string()));
  temporary::forget("t2");
  temporary::removeAll();
  EXPECT_EQ(hostNames(), (Names{"t2", "t3"}));
}

}  // namespace
