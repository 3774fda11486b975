// The opt-in log (TROLLDYP_LOG): which parts a value names, and the line each part writes for an
// unprovided port or BIOS function, a DOS file call and a stored keystroke; nothing for the parts
// not named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dos_test_support.h"
#include "platform/bios_keyboard.h"
#include "platform/bios_video.h"
#include "platform/diagnostics.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/ports.h"

namespace {

TEST(LogParts, AValueNamesOneOrMorePartsAndUnknownNamesAreReportedAndIgnored) {
  struct Case {
    const char* value;
    unsigned parts;
    bool warns;
  };
  // Blanks around a name and empty items between commas are accepted silently. An unknown name
  // gives a warning but does not spoil the others: "disk,keys" still turns on the keystrokes.
  const Case cases[] = {
      {"ports", pc::kLogPorts, false},
      {"int,files", pc::kLogInt | pc::kLogFiles, false},
      {" keys , ports ", pc::kLogKeys | pc::kLogPorts, false},
      {"all", pc::kLogPorts | pc::kLogInt | pc::kLogFiles | pc::kLogKeys, false},
      {"", 0, false},
      {",,", 0, false},
      {"disk,keys", pc::kLogKeys, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ::testing::internal::CaptureStderr();
    // The warning goes to standard error while the value is parsed, so the capture has to enclose
    // this call.
    EXPECT_EQ(pc::parseLogParts(c.value), c.parts);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    if (c.warns) EXPECT_NE(warning.find("TROLLDYP_LOG names \"disk\""), std::string::npos);
    else EXPECT_EQ(warning, "");
  }
  // A null pointer, which is what getenv returns for a variable that is not set, names no parts.
  EXPECT_EQ(pc::parseLogParts(nullptr), 0u);
}

// Logs the parts into a temporary file for the test's lifetime.
class Logged : public dostest::InTempDir {
 protected:
  void SetUp() override {
    // The base fixture makes the folder and boots the machine first. Logging stays off until a
    // test calls log, so the boot leaves no lines behind.
    InTempDir::SetUp();
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
  }
  void TearDown() override {
    // Logging stops before the file is closed, because the base TearDown still closes DOS files
    // and boots once more, and must not write to a closed stream.
    pc::setLoggedParts(0);
    std::fclose(file_);
    InTempDir::TearDown();
  }
  // The given parts replace those set before, so a test can switch from one part to others midway.
  void log(unsigned parts) { pc::setLoggedParts(parts, file_); }
  // What was logged since the last call.
  std::string lines() {
    std::string text;
    std::fflush(file_);
    // The one stream is both written and read, and the C library requires a repositioning between
    // the two.
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    // Back to the start before the file is cut to length 0, so that the next line is written at
    // offset 0 and not after a gap.
    std::rewind(file_);
    (void)!ftruncate(fileno(file_), 0);
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
};

TEST_F(Logged, APortOrRegisterTheAdapterLacksIsNamedAndProvidedOnesAreNot) {
  log(pc::kLogPorts);
  pc::outw(pc::kGraphicsIndexPort, 0x0F08);  // bit mask: a register the adapter has
  // The word before left register 8 selected, so the data port gives back the value just written
  // to it, 0Fh.
  EXPECT_EQ(pc::inb(pc::kGraphicsDataPort), 0x0F);
  EXPECT_EQ(lines(), "");

  EXPECT_EQ(pc::inb(0x3C0), 0xFF);
  EXPECT_EQ(lines(), "trolldyp: [ports] IN 03C0h: no such port here; FFh\n");
  pc::outb(0x3B4, 0x0A);  // the monochrome CRTC, not decoded in a colour mode
  EXPECT_EQ(lines(), "trolldyp: [ports] OUT 03B4h, 0Ah: no such port here; ignored\n");
  // Low byte 0Bh selects a register the adapter lacks, high byte 55h is its data. The selection
  // stays, which is why the read of the data port below names register 0Bh again.
  pc::outw(pc::kGraphicsIndexPort, 0x550B);
  EXPECT_EQ(lines(),
            "trolldyp: [ports] OUT graphics controller register 0Bh, 55h: not a register of the "
            "adapter; ignored\n");
  EXPECT_EQ(pc::inb(pc::kGraphicsDataPort), 0xFF);
  EXPECT_EQ(lines(),
            "trolldyp: [ports] IN graphics controller register 0Bh: not a register of the "
            "adapter; FFh\n");

  log(pc::kLogInt | pc::kLogFiles | pc::kLogKeys);  // the other parts leave ports alone
  pc::inb(0x3C0);
  EXPECT_EQ(lines(), "");
}

TEST_F(Logged, AnUnprovidedBiosFunctionIsNamed) {
  log(pc::kLogInt);
  bios::teletype(0x07, 0, 0);  // the bell is provided
  bios::setVideoMode(0x03);
  EXPECT_EQ(lines(), "");
  bios::teletype('A', 0, 7);
  EXPECT_EQ(lines(),
            "trolldyp: [int] INT 10h AH=0Eh AL=41h: teletype output other than the bell is not "
            "provided; ignored\n");
  // The refused mode is logged with its number and the adapter's name; the mode 03h set above is
  // provided and therefore left no line.
  bios::setVideoMode(0x12);
  EXPECT_EQ(lines(),
            "trolldyp: [int] INT 10h AH=00h AL=12h: a mode the ega adapter does not provide; "
            "nothing changes\n");
  bios::readDisplayCombination();
  EXPECT_EQ(lines(),
            "trolldyp: [int] INT 10h AX=1A00h: not provided by this BIOS (ega); AL stays 00h\n");
}

TEST_F(Logged, EachDosFileCallWithItsResult) {
  log(pc::kLogFiles);
  const dos::Result made = dos::createFile("new.dat");
  ASSERT_TRUE(made.ok());
  // Handles 0 to 4 are the standard devices DOS opens for a program, so the first file gets 5, the
  // number in the expected lines.
  const auto handle = static_cast<std::uint16_t>(made.value);
  ASSERT_TRUE(dos::writeFile(handle, "abc", 3).ok());
  ASSERT_TRUE(dos::closeFile(handle).ok());
  EXPECT_FALSE(dos::openFile("MISSING.DAT", 0).ok());
  // The handle is closed by now, so the call fails with error 6 before any byte could go to the
  // null buffer.
  EXPECT_FALSE(dos::readFile(handle, nullptr, 4).ok());
  EXPECT_EQ(lines(),
            "trolldyp: [files] INT 21h AH=3Ch create \"new.dat\": handle 5\n"
            "trolldyp: [files] INT 21h AH=40h write handle 5, 3 bytes: bytes written 3\n"
            "trolldyp: [files] INT 21h AH=3Eh close handle 5: closed\n"
            "trolldyp: [files] INT 21h AH=3Dh open \"MISSING.DAT\" access 00h: error 2, file not "
            "found\n"
            "trolldyp: [files] INT 21h AH=3Fh read handle 5, 4 bytes: error 6, invalid handle\n");
}

TEST_F(Logged, EachKeystrokeStoredOrDropped) {
  log(pc::kLogKeys);
  ASSERT_TRUE(bios::storeKeystroke(0x1E61));
  ASSERT_TRUE(bios::storeKeystroke(0x4800));
  // The character shown is the low byte of the keystroke, 61h for 'a'. The Up key 4800h has a low
  // byte of 0 and gets no character.
  EXPECT_EQ(lines(),
            "trolldyp: [keys] keystroke 1E61h 'a' stored\n"
            "trolldyp: [keys] keystroke 4800h stored\n");
  // Two keystrokes are waiting already and the buffer holds fifteen, so thirteen blanks fit and
  // the fourteenth is refused, which ends the loop and writes the line looked for below.
  while (bios::storeKeystroke(0x3920)) {
  }
  const std::string full = lines();
  EXPECT_NE(
      full.find("trolldyp: [keys] keystroke 3920h ' ': the keyboard buffer is full; dropped\n"),
      std::string::npos);
}

}  // namespace
