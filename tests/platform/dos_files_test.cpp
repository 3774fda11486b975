/*
 * Runs the DOS file calls against real files in a temporary host directory and compares three
 * things: the returned value or error, the bytes on the host, and the host's file names. Names
 * pass through an 8.3 check and a case-insensitive lookup before the host is touched. Handles live
 * in the machine's file table, so limits, access modes and counters belong to the booted machine.
 * The last test covers the idle call, which depends on waiting keys and an attached host.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "dos_test_support.h"
#include "platform/bios_keyboard.h"
#include "platform/cp865.h"
#include "support/scripted_host.h"

namespace {

using dostest::InTempDir;
using Names = std::vector<std::string>;

class DosFiles : public InTempDir {
 protected:
  // Opens (or fails the test) and returns the handle.
  std::uint16_t open(const char* name, std::uint8_t access) {
    // Access is 0 for reading, 1 for writing and 2 for both. A failed open is reported without
    // stopping the test, which then goes on with whatever value came back.
    const dos::Result r = dos::openFile(name, access);
    EXPECT_TRUE(r.ok()) << name << " error " << r.error;
    return static_cast<std::uint16_t>(r.value);
  }
  std::uint16_t create(const char* name) {
    const dos::Result r = dos::createFile(name);
    EXPECT_TRUE(r.ok()) << name << " error " << r.error;
    return static_cast<std::uint16_t>(r.value);
  }
  // Makes a single read of at most 256 bytes from the current position. It does not rewind, so a
  // caller that has just written must seek first.
  std::string readAll(std::uint16_t handle) {
    char buffer[256];
    const dos::Result r = dos::readFile(handle, buffer, sizeof buffer);
    EXPECT_TRUE(r.ok());
    // The length comes from the call, so zero bytes in the file are kept.
    return std::string(buffer, r.value);
  }
  // The count is passed as 16 bits, so the text must be shorter than 65536 bytes. A short write
  // fails the second check.
  void write(std::uint16_t handle, const std::string& bytes) {
    const dos::Result r =
        dos::writeFile(handle, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, bytes.size());
  }
};

TEST_F(DosFiles, CanonicalNamesAreUpperCase83) {
  struct Case {
    const char* given;
    const char* dos;
  };
  // The name is cut to eight characters and the extension to three, a bare trailing dot is
  // dropped, and letters are upper-cased by the code page: "LongFileName.tdpx" becomes
  // "LONGFILE.TDP".
  const Case cases[] = {
      {"test.tdp", "TEST.TDP"}, {"LongFileName.tdpx", "LONGFILE.TDP"}, {"a.", "A"},
      {"readme", "README"},     {"æøå.tdp"_cp, "ÆØÅ.TDP"_cp},          {"café"_cp, "CAFÉ"_cp},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::canonicalName(c.given), c.dos) << c.given;
}

TEST_F(DosFiles, RefusedNamesGiveError3AndTouchNothing) {
  // If a refused name were cut at its bad character, "A*B" would reach this file and creating it
  // would empty it.
  writeHostFile("A", "keep");
  const char* refused[] = {"A/B", "..\\X", "C:X", "A*B", "",     ".TDP", "A.B.C",
                           "A B", "A?",    "..",  ".",   "x\ty", "A|B",  "A\"B",
                           "A+B", "A,B",   "A;B", "A=B", "A<B",  "A[B]"};
  const Names before = hostNames();
  for (const char* name : refused) {
    EXPECT_FALSE(dos::canonicalName(name)) << name;
    EXPECT_EQ(dos::createFile(name).error, dos::kPathNotFound) << name;
    EXPECT_EQ(dos::openFile(name, 0).error, dos::kPathNotFound) << name;
    EXPECT_EQ(dos::openFile(name, 2).error, dos::kPathNotFound) << name;
  }
  EXPECT_EQ(hostNames(), before);
  EXPECT_EQ(readHostFile("A"), "keep");
  // The name "..\X" must not be turned into a host path that leaves the directory.
  EXPECT_FALSE(std::filesystem::exists(at("../X")));
}

TEST_F(DosFiles, LookupMatchesHostFilesCaseInsensitively) {
  writeHostFile("Test.Tdp", "mixed");
  writeHostFile("ære.tdp", "lower ae");
  // The result is the host's own spelling, which is what opening the file on a case-sensitive
  // system needs.
  EXPECT_EQ(dos::findHostFile("TEST.TDP"), "Test.Tdp");
  EXPECT_EQ(readAll(open("test.tdp", 0)), "mixed");
  // The name arrives in code page bytes, while the host name is UTF-8 in lower case, so both
  // encoding and case must be bridged.
  EXPECT_EQ(readAll(open("ÆRE.TDP"_cp, 0)), "lower ae");
  EXPECT_EQ(dos::findHostFile("MISSING.TDP"), std::nullopt);
}

TEST_F(DosFiles, TheUpperCaseHostNameWinsWhenSeveralMatch) {
  writeHostFile("test.tdp", "lower");
  writeHostFile("TEST.TDP", "upper");
  writeHostFile("Test.tdp", "mixed");
  // The spelling asked for does not matter: "Test.Tdp" still opens TEST.TDP. The three names can
  // only exist side by side on a case-sensitive file system.
  EXPECT_EQ(readAll(open("Test.Tdp", 0)), "upper");
}

TEST_F(DosFiles, CreationUsesTheUpperCaseNameInUtf8) {
  const std::uint16_t h = create("æøå.tdp"_cp);
  // Handles 0..4 are the standard devices in DOS, so the first file gets 5.
  EXPECT_EQ(h, 5);
  write(h, "body");
  EXPECT_TRUE(dos::closeFile(h).ok());
  EXPECT_EQ(hostNames(), Names{"ÆØÅ.TDP"});
  EXPECT_EQ(readHostFile("ÆØÅ.TDP"), "body");
}

TEST_F(DosFiles, CreationEmptiesAMatchingFileInPlace) {
  writeHostFile("pic.tdp", "old contents");
  const std::uint16_t h = create("PIC.TDP");
  // The file is emptied by the create call itself, before anything is written, and it keeps its
  // lower-case host name.
  EXPECT_EQ(readHostFile("pic.tdp"), "");
  write(h, "new");
  // The handle reads and writes: back to the start and read what was written.
  EXPECT_EQ(dos::seekFile(h, 0, 0).value, 0u);
  EXPECT_EQ(readAll(h), "new");
  dos::closeFile(h);
  EXPECT_EQ(hostNames(), Names{"pic.tdp"});
  EXPECT_EQ(readHostFile("pic.tdp"), "new");
}

TEST_F(DosFiles, OpenForWritingNeitherTruncatesNorCreates) {
  writeHostFile("DATA.BIN", "0123456789");
  // Writing starts at offset 0 and replaces only what it covers: two bytes change and the other
  // eight stay.
  const std::uint16_t h = open("data.bin", 1);
  write(h, "AB");
  dos::closeFile(h);
  EXPECT_EQ(readHostFile("DATA.BIN"), "AB23456789");
  EXPECT_EQ(dos::openFile("NEW.BIN", 1).error, dos::kFileNotFound);
  EXPECT_EQ(hostNames(), Names{"DATA.BIN"});
}

TEST_F(DosFiles, ErrorNumbers) {
  writeHostFile("R.BIN", "read me");
  std::filesystem::create_directory(at("SUB.TDP"));
  char buffer[4];
  EXPECT_EQ(dos::openFile("NONE.TDP", 0).error, dos::kFileNotFound);
  EXPECT_EQ(dos::openFile("SUB.TDP", 0).error, dos::kFileNotFound);  // a directory is not a file
  // The name matches the directory in spite of its case. Creating reports access denied, where
  // opening reports file not found.
  EXPECT_EQ(dos::createFile("sub.tdp").error, dos::kAccessDenied);
  EXPECT_EQ(dos::openFile("R.BIN", 3).error, dos::kInvalidAccessCode);
  // The low three bits alone would mean reading, so the whole access byte has to be checked.
  EXPECT_EQ(dos::openFile("R.BIN", 0x08).error, dos::kInvalidAccessCode);
  // These handles are below the first file handle (0, 4), in range but not open (5, 19), and
  // beyond the table (20, 0xFFFF).
  for (std::uint16_t handle : {0, 4, 5, 19, 20, 0xFFFF}) {
    EXPECT_EQ(dos::readFile(handle, buffer, 4).error, dos::kInvalidHandle) << handle;
    EXPECT_EQ(dos::writeFile(handle, buffer, 4).error, dos::kInvalidHandle) << handle;
    EXPECT_EQ(dos::seekFile(handle, 0, 0).error, dos::kInvalidHandle) << handle;
    EXPECT_EQ(dos::closeFile(handle).error, dos::kInvalidHandle) << handle;
  }
  const std::uint16_t reader = open("R.BIN", 0);
  EXPECT_EQ(dos::writeFile(reader, "x", 1).error, dos::kAccessDenied);
  // Two handles may be open on one file, each with its own access mode.
  const std::uint16_t writer = open("R.BIN", 1);
  EXPECT_EQ(dos::readFile(writer, buffer, 4).error, dos::kAccessDenied);
  EXPECT_TRUE(dos::closeFile(reader).ok());
  EXPECT_EQ(dos::closeFile(reader).error, dos::kInvalidHandle);
  EXPECT_EQ(readHostFile("R.BIN"), "read me");
}

TEST_F(DosFiles, AReadOnlyHostFileCannotBeOpenedForWriting) {
  // The permission bits do not hold root back, so the refusals below could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anything";
  writeHostFile("RO.BIN", "x");
  std::filesystem::permissions(at("RO.BIN"), std::filesystem::perms::owner_read);
  EXPECT_EQ(dos::openFile("RO.BIN", 1).error, dos::kAccessDenied);
  EXPECT_EQ(dos::createFile("RO.BIN").error, dos::kAccessDenied);
  EXPECT_EQ(readHostFile("RO.BIN"), "x");
}

TEST_F(DosFiles, SymbolicLinksAreReadButNeverWrittenThrough) {
  std::filesystem::create_directory(at("sub"));
  writeHostFile("sub/target.bin", "outside");
  // A relative link target is resolved from the link's own directory, so this one leads to
  // sub/target.bin.
  std::filesystem::create_symlink("sub/target.bin", at("link.bin"));
  EXPECT_EQ(readAll(open("LINK.BIN", 0)), "outside");
  EXPECT_EQ(dos::openFile("LINK.BIN", 1).error, dos::kAccessDenied);
  EXPECT_EQ(dos::openFile("LINK.BIN", 2).error, dos::kAccessDenied);
  EXPECT_EQ(dos::createFile("LINK.BIN").error, dos::kAccessDenied);
  std::filesystem::create_symlink("sub/new.bin", at("DANGLING.BIN"));  // points at nothing yet
  // Following the link here would create sub/new.bin, so the link itself must be noticed even
  // though its target does not exist.
  EXPECT_EQ(dos::createFile("DANGLING.BIN").error, dos::kAccessDenied);
  EXPECT_EQ(readHostFile("sub/target.bin"), "outside");
  EXPECT_FALSE(std::filesystem::exists(at("sub/new.bin")));
}

TEST_F(DosFiles, PipesAreNeverOpened) {
  // Opening a pipe for reading normally waits for a writer, so an attempt to open it could hang
  // the test instead of failing it.
  ASSERT_EQ(mkfifo(at("PIPE.BIN").c_str(), 0600), 0);
  EXPECT_EQ(dos::openFile("PIPE.BIN", 0).error, dos::kFileNotFound);
  EXPECT_EQ(dos::createFile("PIPE.BIN").error, dos::kAccessDenied);  // and it does not block
}

TEST_F(DosFiles, FifteenHandlesAtMost) {
  writeHostFile("KEEP.BIN", "precious");
  // Handles 5..19 are handed out in rising order, fifteen in all, even when they all name the same
  // file.
  for (std::uint16_t expected = 5; expected < 20; ++expected)
    EXPECT_EQ(open("KEEP.BIN", 0), expected);
  EXPECT_EQ(dos::openFile("KEEP.BIN", 0).error, dos::kTooManyOpenFiles);
  // A free handle must be found before the file is touched; in the other order a failing create
  // would already have emptied it.
  EXPECT_EQ(dos::createFile("KEEP.BIN").error, dos::kTooManyOpenFiles);
  EXPECT_EQ(dos::createFile("OTHER.BIN").error, dos::kTooManyOpenFiles);
  EXPECT_EQ(readHostFile("KEEP.BIN"), "precious");  // not emptied
  EXPECT_EQ(hostNames(), Names{"KEEP.BIN"});        // nothing created
  dos::closeFile(12);
  EXPECT_EQ(open("KEEP.BIN", 0), 12);  // the lowest free handle
}

TEST_F(DosFiles, ReadsStopAtTheEnd) {
  writeHostFile("F.BIN", "abcde");
  const std::uint16_t h = open("F.BIN", 0);
  char buffer[8];
  EXPECT_EQ(dos::readFile(h, buffer, 3).value, 3u);
  // Three of the five bytes are gone, so asking for eight gives the two that remain. A short read
  // is not an error.
  EXPECT_EQ(dos::readFile(h, buffer, 8).value, 2u);
  EXPECT_EQ(std::string(buffer, 2), "de");
  const dos::Result atEnd = dos::readFile(h, buffer, 8);
  // At the end of the file the read succeeds with a count of zero, which is how a caller
  // recognises the end.
  EXPECT_TRUE(atEnd.ok());
  EXPECT_EQ(atEnd.value, 0u);
}

TEST_F(DosFiles, SeekFromStartCurrentAndEnd) {
  writeHostFile("S.BIN", "0123456789");
  const std::uint16_t h = open("S.BIN", 2);
  char c = 0;
  struct Step {
    std::int32_t offset;
    std::uint8_t origin;
    std::uint32_t position;
    char next;  // the byte read there
  };
  // Each step starts one past the byte just read. Reading at 6 leaves the pointer at 7, so -3 from
  // there gives 4; reading again leaves 5, so +2 gives 7. Origin 2 counts from the end, 10.
  const Step steps[] = {
      {6, 0, 6, '6'}, {-3, 1, 4, '4'}, {2, 1, 7, '7'}, {-1, 2, 9, '9'}, {-10, 2, 0, '0'}};
  for (const Step& s : steps) {
    const dos::Result r = dos::seekFile(h, s.offset, s.origin);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, s.position);
    ASSERT_EQ(dos::readFile(h, &c, 1).value, 1u);
    EXPECT_EQ(c, s.next);
  }
  // Refused moves leave the pointer where it was (after the '0' just read).
  EXPECT_EQ(dos::seekFile(h, -5, 1).error, dos::kInvalidFunction);
  EXPECT_EQ(dos::seekFile(h, -11, 2).error, dos::kInvalidFunction);
  EXPECT_EQ(dos::seekFile(h, 0, 3).error, dos::kInvalidFunction);
  // A move of zero from the current position reports the pointer without changing it.
  EXPECT_EQ(dos::seekFile(h, 0, 1).value, 1u);
  // Past the end: a write there fills the gap with zeros.
  EXPECT_EQ(dos::seekFile(h, 12, 0).value, 12u);
  write(h, "X");
  dos::closeFile(h);
  // The write at 12 leaves bytes 10 and 11 as zeros. The length 13 is given because the text would
  // otherwise end at the first zero.
  EXPECT_EQ(readHostFile("S.BIN"), std::string("0123456789\0\0X", 13));
}

TEST_F(DosFiles, ReadAfterWriteOnOneHandleSeesTheBytes) {
  const std::uint16_t h = create("RW.BIN");
  write(h, "hello world");
  // The pointer stands at the end after the write, so each seek is needed: this one to overwrite
  // the "w" at offset 6, the next to read from the start.
  dos::seekFile(h, 6, 0);
  write(h, "W");
  dos::seekFile(h, 0, 0);
  EXPECT_EQ(readAll(h), "hello World");
}

TEST_F(DosFiles, CloseAllFilesFreesEveryHandleAndKeepsTheData) {
  const std::uint16_t a = create("A.BIN");
  const std::uint16_t b = create("B.BIN");
  write(a, "first");
  write(b, "second");
  dos::closeAllFiles();
  // The machine's own table is checked as well, so no entry may stay marked open, whichever handle
  // it had.
  for (const auto& file : pc::machine().files) EXPECT_FALSE(file.open);
  EXPECT_EQ(dos::closeFile(a).error, dos::kInvalidHandle);
  EXPECT_EQ(readHostFile("A.BIN"), "first");
  EXPECT_EQ(readHostFile("B.BIN"), "second");
}

TEST_F(DosFiles, CountsEveryCallByFunction) {
  const std::uint16_t h = create("C.BIN");
  write(h, "x");
  dos::seekFile(h, 0, 0);
  readAll(h);
  dos::closeFile(h);
  dos::openFile("C.BIN", 0);
  dos::openFile("A/B", 0);
  // Indexed by DOS function number. Opening (3Dh) counts two because the refused name "A/B" is
  // counted as well.
  const auto& counts = pc::machine().counters.dos;
  EXPECT_EQ(counts[0x3C], 1u);
  EXPECT_EQ(counts[0x3D], 2u);
  EXPECT_EQ(counts[0x3E], 1u);
  EXPECT_EQ(counts[0x3F], 1u);
  EXPECT_EQ(counts[0x40], 1u);
  EXPECT_EQ(counts[0x42], 1u);
}

TEST_F(DosFiles, ListingShowsOnlyDosNamesAsTheyStand) {
  writeHostFile("b.tdp", "");
  writeHostFile("A.TDP", "");
  // Opening by name would cut this to TOOLONGN.TDP, but the listing leaves out a name that does
  // not already fit 8.3.
  writeHostFile("toolongname.tdp", "");
  writeHostFile("x.tdpx", "");
  writeHostFile("two.dots.tdp", "");
  writeHostFile("with blank.tdp", "");
  writeHostFile("€.tdp", "");        // not in the code page
  writeHostFile("bad\xff.tdp", "");  // not UTF-8
  std::filesystem::create_directory(at("pics"));
  Names names;
  for (const dos::DirectoryEntry& e : dos::listDirectory())
    names.push_back(e.dosName + (e.directory ? "/" : ""));
  // Names come back upper-cased and in this order, with directories among them.
  EXPECT_EQ(names, (Names{"A.TDP", "B.TDP", "PICS/"}));
}

// --- INT 28h
// ---------------------------------------------------------------------------------------

TEST_F(DosFiles, IdleTellsTheFrontendOrEndsARunThatCanGetNoKey) {
  bios::storeKeystroke(0x1C0D);
  dos::idle();  // a key waits: nothing happens
  // Taking the key empties the buffer. With no host attached either, no key can ever arrive, so
  // the next idle call ends the run by throwing an exit request with code 3.
  bios::readKeystroke();
  try {
    dos::idle();
    FAIL() << "no exit";
  } catch (const pc::ExitRequest& request) {
    EXPECT_EQ(request.code, 3);
  }
  testsupport::ScriptedHost host;
  host.endWhenDone = false;
  pc::attachHost(&host);
  dos::idle();
  // The host is local to this test and must be detached before it is destroyed.
  pc::attachHost(nullptr);
  EXPECT_EQ(host.idleCalls, 1);
  // All three calls count, including the one that threw, so the count is made before the exit.
  EXPECT_EQ(pc::machine().counters.idle, 3u);
}

}  // namespace
