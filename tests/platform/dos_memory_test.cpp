// A drive held in memory: every DOS file function on files kept in the process, and the host folder
// neither read nor written meanwhile.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_support.h"
#include "host/memory_drive.h"
#include "platform/dos.h"
#include "platform/rt.h"

namespace {

using dostest::InTempDir;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

class DosMemory : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    mountMemory();
  }
  // Boots a fresh machine on the drive in memory.
  void mountMemory() {
    pc::MachineConfig c;
    c.drive = memory_;
    pc::boot(c);
  }
  std::shared_ptr<host::MemoryDrive> memory_ = std::make_shared<host::MemoryDrive>();
};

TEST_F(DosMemory, FilesHeldInMemoryAreReadWrittenAndSoughtAsHostFiles) {
  writeHostFile("HOST.TDP", "on the disk");
  memory_->put("pic.tdp", Bytes{'a', 'b', 'c', 'd'});
  // Only the memory directory is seen.
  Names listed;
  for (const dos::DirectoryEntry& entry : dos::listDirectory()) listed.push_back(entry.dosName);
  EXPECT_EQ(listed, Names{"PIC.TDP"});
  EXPECT_EQ(dos::openFile("HOST.TDP", 0).error, dos::kFileNotFound);
  EXPECT_TRUE(rt::fileExists("PIC.TDP"));

  const dos::Result opened = dos::openFile("PIC.TDP", 2);
  ASSERT_TRUE(opened.ok());
  const auto handle = static_cast<std::uint16_t>(opened.value);
  char buffer[8] = {};
  EXPECT_EQ(dos::readFile(handle, buffer, 3).value, 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(dos::seekFile(handle, 6, 0).value, 6u);
  EXPECT_EQ(dos::writeFile(handle, "xy", 2).value, 2u);  // the gap fills with zeros
  EXPECT_EQ(dos::seekFile(handle, -8, 2).value, 0u);
  EXPECT_EQ(dos::readFile(handle, buffer, 8).value, 8u);
  EXPECT_EQ(std::string(buffer, 8), std::string("abcd\0\0xy", 8));
  EXPECT_EQ(dos::readFile(handle, buffer, 8).value, 0u);
  EXPECT_EQ(dos::seekFile(handle, -1, 0).error, 0);  // from the start: unsigned
  EXPECT_EQ(dos::seekFile(handle, -9, 2).error, dos::kInvalidFunction);
  EXPECT_TRUE(dos::commitFile(handle).ok());
  EXPECT_TRUE(dos::closeFile(handle).ok());
  EXPECT_EQ(memory_->bytes("pic.tdp"), (Bytes{'a', 'b', 'c', 'd', 0, 0, 'x', 'y'}));

  // A read-only handle refuses writes, as on the disk.
  const auto reading = static_cast<std::uint16_t>(dos::openFile("PIC.TDP", 0).value);
  EXPECT_EQ(dos::writeFile(reading, "z", 1).error, dos::kAccessDenied);
  dos::closeFile(reading);
  EXPECT_EQ(hostNames(), Names{"HOST.TDP"});
}

TEST_F(DosMemory, CreatingRenamingAndDeletingStayInMemory) {
  const auto created = static_cast<std::uint16_t>(dos::createFile("new.tdp").value);
  EXPECT_EQ(dos::writeFile(created, "body", 4).value, 4u);
  dos::closeFile(created);
  std::string temporary;
  const dos::Result made = dos::createTemporaryFile(temporary);
  ASSERT_TRUE(made.ok());
  dos::closeFile(static_cast<std::uint16_t>(made.value));
  EXPECT_EQ(dos::getAttributes(temporary).value, 0u);
  EXPECT_TRUE(dos::renameFile(temporary, "NEW.TDP").ok());  // replaces it
  EXPECT_EQ(memory_->bytes("NEW.TDP"), Bytes{});
  EXPECT_EQ(memory_->names(), Names{"NEW.TDP"});  // created upper case; the temporary is gone
  EXPECT_TRUE(dos::deleteFile("NEW.TDP").ok());
  EXPECT_EQ(dos::deleteFile("NEW.TDP").error, dos::kFileNotFound);
  EXPECT_EQ(dos::getAttributes("NEW.TDP").error, dos::kFileNotFound);
  dos::closeAllFiles();
  EXPECT_EQ(hostNames(), Names{});
  // The folder's drive mounted again: the host folder is back, and the memory drive keeps its
  // files for whoever mounts it next.
  memory_->put("KEPT.TDP", Bytes{1});
  boot();
  EXPECT_FALSE(rt::fileExists("KEPT.TDP"));
  EXPECT_TRUE(dos::createFile("DISK.TDP").ok());
  dos::closeAllFiles();
  EXPECT_EQ(hostNames(), Names{"DISK.TDP"});
  EXPECT_EQ(memory_->names(), Names{"KEPT.TDP"});
}

// As on the disk, a handle keeps its file when the name goes: a file deleted or replaced while
// open is still read and written through it, and a temporary file the program leaves is removed
// at the end.
TEST_F(DosMemory, AnOpenFileOutlivesItsNameAndTemporaryFilesGoAtTheEnd) {
  memory_->put("A.BIN", Bytes{'a'});
  const auto handle = static_cast<std::uint16_t>(dos::openFile("A.BIN", 2).value);
  EXPECT_TRUE(dos::deleteFile("A.BIN").ok());
  EXPECT_EQ(dos::seekFile(handle, 0, 2).value, 1u);
  EXPECT_EQ(dos::writeFile(handle, "b", 1).value, 1u);
  EXPECT_EQ(dos::seekFile(handle, 0, 0).value, 0u);
  char buffer[2] = {};
  EXPECT_EQ(dos::readFile(handle, buffer, 2).value, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  EXPECT_TRUE(dos::closeFile(handle).ok());
  std::string temporary;
  ASSERT_TRUE(dos::createTemporaryFile(temporary).ok());
  EXPECT_EQ(memory_->names(), Names{temporary});
  dos::closeAllFiles();
  EXPECT_EQ(memory_->names(), Names{});
}

}  // namespace
