// The DOS functions a whole-or-nothing save is made of: a temporary file of a unique name, commit,
// attributes, rename over an existing file, delete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dos_test_support.h"
#include "platform/dos.h"

namespace {

using dostest::InTempDir;
using Names = std::vector<std::string>;

// Adds to the temporary-folder fixture the first steps of a save (create, write, commit, close),
// so that a test can go straight to the rename or to the clean-up at the end.
class DosReplace : public InTempDir {
 protected:
  // A temporary file holding the bytes, closed; returns its DOS name.
  std::string temporaryHolding(const std::string& bytes) {
    std::string name;
    const dos::Result made = dos::createTemporaryFile(name);
    EXPECT_TRUE(made.ok()) << made.error;
    const auto handle = static_cast<std::uint16_t>(made.value);
    // The count passed to the write is 16 bits wide, so the helper suits contents of up to 65535
    // bytes. A short write would show as a smaller value than the full length.
    EXPECT_EQ(dos::writeFile(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size())).value,
              bytes.size());
    // The commit needs an open handle, so it has to come before the close.
    EXPECT_TRUE(dos::commitFile(handle).ok());
    EXPECT_TRUE(dos::closeFile(handle).ok());
    return name;
  }
};

TEST_F(DosReplace, TemporaryFilesHaveUniqueDosNamesAndGoAtTheEndUnlessRenamed) {
  const std::string kept = temporaryHolding("kept");
  const std::string dropped = temporaryHolding("dropped");
  EXPECT_NE(kept, dropped);
  for (const std::string& name : {kept, dropped}) {
    // Eight upper-case hexadecimal digits without an extension already make a valid DOS name,
    // which is why canonicalName must give it back unchanged.
    EXPECT_EQ(name.size(), 8u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    EXPECT_EQ(dos::canonicalName(name), name);
  }
  EXPECT_EQ(readHostFile(dropped), "dropped");
  // The rename takes the file out of the set that closeAllFiles deletes: of the two temporary
  // files only the one still under its made-up name goes, although both were closed long before.
  ASSERT_TRUE(dos::renameFile(kept, "KEPT.BIN").ok());
  dos::closeAllFiles();
  EXPECT_EQ(hostNames(), Names{"KEPT.BIN"});
  EXPECT_EQ(readHostFile("KEPT.BIN"), "kept");
}

// The new name's file is replaced in one step and keeps its host name and permissions.
TEST_F(DosReplace, RenameReplacesAnExistingFileKeepingItsHostNameAndPermissions) {
  writeHostFile("old.tdp", "old");
  // The mode is set outright, so the later check does not depend on the umask of the process
  // running the test.
  ASSERT_EQ(::chmod(at("old.tdp").c_str(), 0640), 0);
  const std::string name = temporaryHolding("new");
  ASSERT_TRUE(dos::renameFile(name, "OLD.TDP").ok());
  // The DOS name OLD.TDP matched the host's old.tdp, so the folder still holds one file under the
  // lower-case name. A second entry here would mean that the rename had added a file instead of
  // replacing one.
  EXPECT_EQ(hostNames(), Names{"old.tdp"});
  EXPECT_EQ(readHostFile("old.tdp"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(at("old.tdp").c_str(), &info), 0);
  // The mask 07777 drops the file type bits of st_mode and leaves the permissions to compare.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // A new name is created in upper case.
  ASSERT_TRUE(dos::renameFile("old.tdp", "fresh.tdp").ok());
  EXPECT_EQ(hostNames(), Names{"FRESH.TDP"});
  // The counters are indexed by DOS function number: 56h has counted both renames, 5Ah the one
  // temporary file and 68h its commit.
  EXPECT_EQ(pc::machine().counters.dos[0x56], 2u);
  EXPECT_EQ(pc::machine().counters.dos[0x5A], 1u);
  EXPECT_EQ(pc::machine().counters.dos[0x68], 1u);
}

TEST_F(DosReplace, RenameAndDeleteRefuseWhatTheyMustNotTouch) {
  writeHostFile("A.BIN", "a");
  std::filesystem::create_directory(at("DIR.BIN"));
  std::filesystem::create_directory(at("sub"));
  // The target lies in a subfolder and is reached by DOS names only through LINK.BIN, so a change
  // to its bytes would mean that a call had followed the link.
  writeHostFile("sub/target.bin", "outside");
  std::filesystem::create_symlink("sub/target.bin", at("LINK.BIN"));
  std::filesystem::create_symlink("sub/none.bin", at("DANGLING.BIN"));
  // A wildcard or a path with ".." is refused as a path not found, before it matters whether a
  // file exists. A directory as the source counts as a file not found, but a directory or a link
  // as the target is access denied, even when the link leads nowhere.
  const struct {
    const char* from;
    const char* to;
    std::uint16_t error;
  } renames[] = {
      {"A*.BIN", "B.BIN", dos::kPathNotFound},       {"A.BIN", "../B.BIN", dos::kPathNotFound},
      {"NONE.BIN", "B.BIN", dos::kFileNotFound},     {"DIR.BIN", "B.BIN", dos::kFileNotFound},
      {"A.BIN", "DIR.BIN", dos::kAccessDenied},      {"A.BIN", "LINK.BIN", dos::kAccessDenied},
      {"A.BIN", "DANGLING.BIN", dos::kAccessDenied},
  };
  for (const auto& c : renames)
    EXPECT_EQ(dos::renameFile(c.from, c.to).error, c.error) << c.from << " -> " << c.to;
  // A directory gives access denied here, where the same name as the source of a rename gives file
  // not found.
  const struct {
    const char* name;
    std::uint16_t error;
  } deletes[] = {
      {"A?.BIN", dos::kPathNotFound},
      {"NONE.BIN", dos::kFileNotFound},
      {"DIR.BIN", dos::kAccessDenied},
  };
  for (const auto& c : deletes) EXPECT_EQ(dos::deleteFile(c.name).error, c.error) << c.name;
  // All the refused calls above must have left the file, the link, its target and the directory as
  // they were.
  EXPECT_EQ(readHostFile("A.BIN"), "a");
  EXPECT_EQ(readHostFile("sub/target.bin"), "outside");
  EXPECT_TRUE(std::filesystem::is_symlink(at("LINK.BIN")));
  EXPECT_TRUE(std::filesystem::is_directory(at("DIR.BIN")));

  // The lower-case name finds the host's A.BIN, and the success shows that the refusals above came
  // from the names and targets, not from a file that could not be changed.
  EXPECT_TRUE(dos::deleteFile("a.bin").ok());
  EXPECT_FALSE(std::filesystem::exists(at("A.BIN")));
}

TEST_F(DosReplace, AttributesTellFilesDirectoriesAndWhatIsNotWritten) {
  writeHostFile("A.BIN", "a");
  std::filesystem::create_directory(at("DIR.BIN"));
  writeHostFile("target.bin", "t");
  std::filesystem::create_symlink("target.bin", at("LINK.BIN"));
  // The attribute bits are those of DOS: 10h marks a directory and 01h a read-only file. A link
  // reports itself read-only, in line with the renames onto links that are refused. On an error
  // the value stays 0.
  const struct {
    const char* name;
    std::uint16_t error;
    std::uint32_t attributes;
  } cases[] = {
      {"a.bin", 0, 0x00},
      {"DIR.BIN", 0, 0x10},
      {"LINK.BIN", 0, 0x01},
      {"NONE.BIN", dos::kFileNotFound, 0},
      {"A:B", dos::kPathNotFound, 0},
  };
  for (const auto& c : cases) {
    const dos::Result r = dos::getAttributes(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.value, c.attributes) << c.name;
  }
  // No file has been opened in this test, so handle 7 belongs to nothing.
  EXPECT_EQ(dos::commitFile(7).error, dos::kInvalidHandle);
}

}  // namespace
