/*
 * Checks the runtime calls a DOS program makes for time, keys, files, directory searches, paths,
 * memory and exit. The calls work on the state of the one current machine, so tests that need it
 * boot first or use a fixture with a temporary directory. Files opened by one call are passed to
 * the next by handle, and a search carries its state in a block from findFirst to findNext. The
 * path functions work on strings alone and need no machine.
 */
#include "platform/rt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "dos_test_support.h"
#include "platform/bios_keyboard.h"
#include "platform/cp865.h"
#include "support/scripted_host.h"

namespace {

using dostest::InTempDir;
using Names = std::vector<std::string>;

// --- time
// ------------------------------------------------------------------------------------------

TEST(RtTime, ClockCounts182TicksIn10SecondsOrStaysFrozen) {
  pc::boot({});
  // Moving the start back stands in for time passing, so the test need not sleep. At 18.2 ticks a
  // second, 10 seconds give 182 and one second gives 18, the fraction dropped.
  pc::machine().clock.start = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  EXPECT_EQ(rt::clock(), 182);
  pc::machine().clock.start = std::chrono::steady_clock::now() - std::chrono::milliseconds(1000);
  EXPECT_EQ(rt::clock(), 18);
  // A fixed count takes precedence over the time elapsed since the start.
  pc::machine().clock.fixedTicks = 1234;
  EXPECT_EQ(rt::clock(), 1234);
}

TEST(RtTime, DelayIsTheFrontendsToTake) {
  pc::boot({});
  rt::delayMs(100);  // no frontend: returns at once
  testsupport::ScriptedHost host;
  pc::attachHost(&host);
  rt::delayMs(250);
  rt::delayMs(0);
  // The host is a local object and the machine holds only a pointer to it, so it is detached
  // before it goes out of scope. The list below lacks the 100 from before it was attached but has
  // the 0, which is passed on like any other delay.
  pc::attachHost(nullptr);
  EXPECT_EQ(host.pauses, (std::vector<std::uint32_t>{250, 0}));
}

// --- keys
// ------------------------------------------------------------------------------------------

TEST(RtKeys, ExtendedKeyGivesZeroThenItsScanCode) {
  pc::boot({});
  // The high byte is the scan code and the low byte the character: 4800h has character 0 and scan
  // code 48h, which is 72, while 1E61h has character 61h, an 'a'.
  bios::storeKeystroke(0x4800);  // Up
  bios::storeKeystroke(0x1E61);  // a
  EXPECT_TRUE(rt::keyWaiting());
  EXPECT_EQ(rt::readKeyNoEcho(), 0);
  // The first read already took the arrow key out of the BIOS buffer, leaving only the 'a'. The
  // scan code still owed is held by the runtime, which is why a key counts as waiting.
  EXPECT_EQ(bios::keystrokesWaiting(), 1);
  EXPECT_TRUE(rt::keyWaiting());
  EXPECT_EQ(rt::readKeyNoEcho(), 72);
  EXPECT_EQ(rt::readKeyNoEcho(), 'a');
  EXPECT_FALSE(rt::keyWaiting());
  EXPECT_EQ(pc::machine().counters.keyChecks, 2u);  // the pending scan code needs no BIOS check
  // With no key left and no frontend attached, the read ends the program with code 3 instead of
  // waiting for ever.
  try {
    rt::readKeyNoEcho();
    FAIL() << "no exit";
  } catch (const pc::ExitRequest& request) {
    EXPECT_EQ(request.code, 3);
  }
}

TEST(RtKeys, HighCharactersComeAsPositiveCodes) {
  pc::boot({});
  bios::storeKeystroke(0x2891);  // æ
  // Taken as a signed char, 91h would be -111, so the character has to be widened as unsigned to
  // give 145.
  EXPECT_EQ(rt::readKeyNoEcho(), 0x91);
}

// --- files
// -----------------------------------------------------------------------------------------

class RtFiles : public InTempDir {};

TEST_F(RtFiles, OpenReadWriteClose) {
  writeHostFile("Pic.Tdp", std::string(66, 'h') + "body");
  EXPECT_TRUE(rt::fileExists("PIC.TDP"));
  EXPECT_TRUE(rt::fileExists("pic.tdp"));
  const int reader = rt::openRead("PIC.TDP");
  // DOS keeps handles 0 to 4 for the standard devices, so the first file gets 5 or higher.
  ASSERT_GE(reader, 5);
  char header[66];
  EXPECT_EQ(rt::read(reader, header, 66), 66);
  char rest[10];
  // Only four bytes remain after the header, so a request for 10 returns 4, and the next returns 0
  // for the end of the file rather than an error.
  EXPECT_EQ(rt::read(reader, rest, 10), 4);
  EXPECT_EQ(rt::read(reader, rest, 10), 0);
  EXPECT_EQ(rt::write(reader, "x", 1), -1);
  EXPECT_EQ(rt::close(reader), 0);
  EXPECT_EQ(rt::close(reader), -1);

  // Opening for writing keeps the old content: HEAD replaces the first 4 of the 66 header bytes,
  // 62 stay, and the body is untouched. The host file is found whatever the case of its name and
  // keeps its own spelling.
  const int writer = rt::openWrite("pic.tdp");
  ASSERT_GE(writer, 5);
  EXPECT_EQ(rt::write(writer, "HEAD", 4), 4);
  EXPECT_EQ(rt::read(writer, rest, 1), -1);
  EXPECT_EQ(rt::close(writer), 0);
  EXPECT_EQ(readHostFile("Pic.Tdp"), "HEAD" + std::string(62, 'h') + "body");  // not truncated
}

TEST_F(RtFiles, NothingIsCreatedAndBadNamesFail) {
  EXPECT_EQ(rt::openWrite("NEW.TDP"), -1);
  EXPECT_EQ(rt::openRead("NEW.TDP"), -1);
  EXPECT_FALSE(rt::fileExists("NEW.TDP"));
  EXPECT_EQ(rt::openRead(".TDP"), -1);
  EXPECT_EQ(rt::openRead("../etc/passwd"), -1);
  EXPECT_FALSE(rt::fileExists("*.TDP"));
  EXPECT_FALSE(rt::fileExists(nullptr));
  EXPECT_EQ(rt::read(-1, nullptr, 0), -1);
  EXPECT_EQ(rt::read(7, nullptr, 0), -1);  // a count of 0 still checks the handle
  // A DOS handle has 16 bits. Cut to that size 70000 would become 4464, so the value must be
  // refused rather than narrowed.
  EXPECT_EQ(rt::write(70000, "x", 1), -1);
  EXPECT_TRUE(hostNames().empty());
}

// One DOS call moves at most 65535 bytes, so 200000 bytes need at least four calls, whose counts
// must add up to a single result.
TEST_F(RtFiles, TransfersLargerThanOneDosCall) {
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  // The file is made beforehand because openWrite does not create one. It is filled with blanks so
  // that a part left unwritten shows up in the comparison.
  writeHostFile("BIG.BIN", std::string(big.size(), ' '));
  const int w = rt::openWrite("BIG.BIN");
  EXPECT_EQ(rt::write(w, big.data(), static_cast<unsigned>(big.size())), 200000);
  rt::close(w);
  // Asking for 10 bytes more than the file holds checks that the read stops at the end and reports
  // 200000.
  std::string back(big.size() + 10, '\0');
  const int r = rt::openRead("BIG.BIN");
  EXPECT_EQ(rt::read(r, back.data(), static_cast<unsigned>(back.size())), 200000);
  back.resize(big.size());
  EXPECT_EQ(back, big);
}

// --- directory search
// ------------------------------------------------------------------------------

class RtFind : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // The list mixes names DOS can hold with names it cannot: too long, with a blank, with a
    // character that code page 865 lacks, or with two dots. TEST.TDP and test.tdp are two host
    // files but one DOS name, so a search must deliver it once.
    for (const char* name :
         {"b.tdp", "A.TDP", "test.td", "testtdp", "TEST.TDP", "test.tdp", "ære.tdp", "wéird.tdp",
          "toolongname.tdp", "with blank.tdp", "€.tdp", "x.tdp.bak", "readme"})
      writeHostFile(name, "");
    std::filesystem::create_directory(at("dir.tdp"));
  }

  Names search(const char* pattern, std::uint8_t attributes = rt::kOrdinaryFiles) {
    Names found;
    rt::FindBlock block;
    // Both calls return 0 while they have a name to give, so the loop ends at the first other
    // result. Names arrive in code page 865 and are converted to compare with the UTF-8 literals.
    for (int r = rt::findFirst(pattern, attributes, block); r == 0; r = rt::findNext(block))
      found.push_back(cp865::toUtf8(block.name));
    return found;
  }
};

TEST_F(RtFind, DeliversMatchingDosNamesInOrder) {
  struct Case {
    const char* pattern;
    Names expected;
  };
  // Results are in code page order, which puts É (90h) and Æ (92h) after the ASCII letters. A
  // pattern without a dot matches only names without an extension, while *.* matches both kinds.
  // Patterns with a drive or directory find nothing here.
  const Case cases[] = {
      {"*.TDP", {"A.TDP", "B.TDP", "TEST.TDP", "WÉIRD.TDP", "ÆRE.TDP"}},
      {"*.tdp", {"A.TDP", "B.TDP", "TEST.TDP", "WÉIRD.TDP", "ÆRE.TDP"}},
      {"*", {"README", "TESTTDP"}},
      {"*.*",
       {"A.TDP", "B.TDP", "README", "TEST.TD", "TEST.TDP", "TESTTDP", "WÉIRD.TDP", "ÆRE.TDP"}},
      {"T?ST.TD?", {"TEST.TD", "TEST.TDP"}},
      {"TEST?.TDP", {"TEST.TDP"}},   // '?' also matches the end of the name part
      {"TE*XYZ.TDP", {"TEST.TDP"}},  // characters after '*' do not count
      {"????.*", {"A.TDP", "B.TDP", "TEST.TD", "TEST.TDP", "ÆRE.TDP"}},  // names of up to 4
      {"?.TDP", {"A.TDP", "B.TDP"}},
      {"NONE.*", {}},
      {"sub\\*.TDP", {}},
      {"C:*.TDP", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(c.pattern), c.expected) << c.pattern;
}

TEST_F(RtFind, DirectoriesOnlyWhenAsked) {
  EXPECT_EQ(search("D*.TDP"), Names{});
  // Attribute 10h is the DOS directory bit. It adds the directory, which the default search leaves
  // out although its name matches.
  EXPECT_EQ(search("D*.TDP", 0x10), Names{"DIR.TDP"});
}

TEST_F(RtFind, FailedSearchLeavesNoName) {
  rt::FindBlock block;
  // The old name is planted to show that a failed search clears it, so a caller cannot mistake it
  // for a result.
  block.name = "OLD";
  EXPECT_EQ(rt::findFirst("*.XYZ", rt::kOrdinaryFiles, block), -1);
  EXPECT_EQ(block.name, "");
  EXPECT_EQ(rt::findNext(block), -1);
  EXPECT_EQ(rt::findFirst(nullptr, rt::kOrdinaryFiles, block), -1);
}

// --- paths
// -----------------------------------------------------------------------------------------

TEST(RtPath, SplitsLikeFnsplit) {
  struct Case {
    const char* path;
    rt::PathParts parts;
  };
  // The last dot starts the extension, so a.b.c splits into a.b and .c. Names are cut to 8
  // characters and extensions to 4 with their dot, as verylongname.extension shows. Leading blanks
  // are skipped, and a final .. counts as directory, not as name and extension.
  const Case cases[] = {
      {"test", {"", "", "test", ""}},
      {"b:x.dat", {"b:", "", "x", ".dat"}},
      {"\\pics\\test", {"", "\\pics\\", "test", ""}},
      {"  C:\\A\\B\\pic.tdp", {"C:", "\\A\\B\\", "pic", ".tdp"}},
      {"dir/sub/file.txt", {"", "dir/sub/", "file", ".txt"}},
      {"verylongname.extension", {"", "", "verylong", ".ext"}},
      {"a.b.c", {"", "", "a.b", ".c"}},
      {"name.", {"", "", "name", "."}},
      {".tdp", {"", "", "", ".tdp"}},
      {"..", {"", "..", "", ""}},
      {"a:\\x\\..", {"a:", "\\x\\..", "", ""}},
      {"", {"", "", "", ""}},
      {"   ", {"", "", "", ""}},
      {"x:", {"x:", "", "", ""}},
  };
  for (const Case& c : cases) {
    const rt::PathParts p = rt::splitPath(c.path);
    EXPECT_EQ(p.drive, c.parts.drive) << c.path;
    EXPECT_EQ(p.directory, c.parts.directory) << c.path;
    EXPECT_EQ(p.name, c.parts.name) << c.path;
    EXPECT_EQ(p.extension, c.parts.extension) << c.path;
  }
}

TEST(RtPath, JoinsPartsAndAddsMissingSeparators) {
  EXPECT_EQ(rt::joinPath(rt::splitPath("b:\\pics\\x.dat")), "b:\\pics\\x.dat");
  EXPECT_EQ(rt::joinPath({"", "", "TEST", ".TDP"}), "TEST.TDP");
  // The missing colon, backslash and dot are added, but no backslash before the directory, so the
  // path stays relative to the drive's current directory.
  EXPECT_EQ(rt::joinPath({"c", "pics", "x", "dat"}), "c:pics\\x.dat");
  EXPECT_EQ(rt::joinPath({}), "");
}

TEST(RtPath, UpperCaseChangesOnlyAsciiLetters) {
  // The æ and the byte 91h lie outside ASCII and must pass through unchanged. The conversion works
  // in place and returns the pointer it was given.
  std::string text = std::string("test.tdp æ-1z") + '\x91';
  EXPECT_EQ(rt::upperCase(text.data()), text.data());
  EXPECT_EQ(text, std::string("TEST.TDP æ-1Z") + '\x91');
  EXPECT_EQ(rt::upperCase(nullptr), nullptr);
}

// --- memory
// ----------------------------------------------------------------------------------------

TEST(RtMemory, BudgetIsExactAndReleaseGivesItBack) {
  pc::MachineConfig config;
  config.memoryKB = 200;
  pc::boot(config);
  // The budget is 200 times 1024 bytes. Blocks of 100003 and 104797 bytes use it up exactly, so
  // the bookkeeping of a block must not be charged to the program.
  EXPECT_EQ(rt::memoryAvailable(), 204800u);
  EXPECT_EQ(rt::allocate(0), nullptr);
  void* pool = rt::allocate(100003);  // larger than 64 KB
  ASSERT_NE(pool, nullptr);
  std::memset(pool, 0xAB, 100003);
  void* rest = rt::allocate(204800 - 100003);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rt::memoryAvailable(), 0u);
  EXPECT_EQ(rt::allocate(1), nullptr);
  rt::release(pool);
  EXPECT_EQ(rt::memoryAvailable(), 100003u);
  // Crediting the block a second time would raise the available count above 100003, which the
  // check below would catch.
  rt::release(pool);  // twice: ignored
  int local = 0;
  rt::release(&local);  // not from allocate: ignored
  rt::release(nullptr);
  EXPECT_EQ(rt::memoryAvailable(), 100003u);
  EXPECT_EQ(rt::allocate(100004), nullptr);
  void* again = rt::allocate(100003);
  EXPECT_NE(again, nullptr);
  rt::release(again);
  rt::release(rest);
  EXPECT_EQ(rt::memoryAvailable(), 204800u);
  EXPECT_TRUE(pc::machine().budget.blocks.empty());
}

TEST(RtMemory, BlocksOutliveARebootWithoutCountingInTheNewBudget) {
  pc::MachineConfig config;
  config.memoryKB = 1;
  pc::boot(config);
  auto* block = static_cast<char*>(rt::allocate(1000));
  ASSERT_NE(block, nullptr);
  pc::boot(config);
  block[999] = 1;  // still valid
  EXPECT_EQ(rt::memoryAvailable(), 1024u);
  void* fresh = rt::allocate(1024);
  EXPECT_NE(fresh, nullptr);
  // The fresh block has used all 1024 bytes, so if the old block were credited here the count
  // would show 1000 instead of 0.
  rt::release(block);  // freed, but the new machine's budget does not grow
  EXPECT_EQ(rt::memoryAvailable(), 0u);
  rt::release(fresh);
  EXPECT_EQ(rt::memoryAvailable(), 1024u);
}

// --- exit
// ------------------------------------------------------------------------------------------

class RtExit : public InTempDir {};

TEST_F(RtExit, ClosesTheFilesAndEndsWithTheLowByteOfTheCode) {
  // The file is created through the DOS layer because rt::openWrite opens only files that exist.
  const int handle = static_cast<int>(dos::createFile("OUT.BIN").value);
  rt::write(handle, "data", 4);
  struct Case {
    int code;
    int exitCode;
  };
  // Only the low byte of the code survives: -1 ends in FFh and gives 255, while 256 is 100h and
  // gives 0. The exit is an exception, so the loop can catch it and go on to the next case.
  for (const Case c : {Case{0, 0}, Case{7, 7}, Case{255, 255}, Case{-1, 255}, Case{256, 0}}) {
    try {
      rt::exit(c.code);
      FAIL() << "no exit";
    } catch (const pc::ExitRequest& request) {
      EXPECT_EQ(request.code, c.exitCode) << c.code;
    }
  }
  for (const auto& file : pc::machine().files) EXPECT_FALSE(file.open);
  // The exit already closed this handle, so closing it again must fail.
  EXPECT_EQ(rt::close(handle), -1);
  EXPECT_EQ(readHostFile("OUT.BIN"), "data");
}

}  // namespace
