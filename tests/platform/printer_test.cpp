/*
 * Prints single bytes through the BIOS printer call and checks the status returned, the bytes in
 * the host file and the machine's own counts. The fixture passes its path on through the machine
 * configuration, so a derived fixture must set the path before it calls the base SetUp. The
 * failing cases cover a file that cannot be opened and one that opens but takes no data.
 */
#include "platform/bios_printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_support.h"

namespace {

using dostest::InTempDir;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class Printer : public InTempDir {
 protected:
  pc::MachineConfig config() const override {
    pc::MachineConfig c;
    c.printerPath = printerPath;
    return c;
  }
  std::string printerPath = "OUT.PRN";
};

TEST_F(Printer, AppendsEveryByteToTheFileCreatedAtTheFirstByte) {
  EXPECT_FALSE(std::filesystem::exists(at("OUT.PRN")));
  EXPECT_EQ(bios::printCharacter(0, 0x1B), bios::kPrinterSelected);
  EXPECT_TRUE(std::filesystem::exists(at("OUT.PRN")));
  EXPECT_EQ(readHostFile("OUT.PRN"), "\x1B");  // on disk at once
  EXPECT_EQ(bios::printCharacter(0, 0x00), bios::kPrinterSelected);
  EXPECT_EQ(bios::printCharacter(0, 0xFF), bios::kPrinterSelected);
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  EXPECT_EQ(readHostFile("OUT.PRN"), std::string("\x1B\x00\xFF", 3));
  EXPECT_EQ(pc::machine().printer.bytesPrinted, 3u);
  EXPECT_EQ(pc::machine().counters.printer, 3u);
}

TEST_F(Printer, KeepsWhatTheFileHeldBefore) {
  // The file must keep its three bytes and grow to four, so it has to be opened for appending and
  // not truncated.
  writeHostFile("OUT.PRN", "old");
  boot();
  bios::printCharacter(0, 'A');
  EXPECT_EQ(readHostFile("OUT.PRN"), "oldA");
}

TEST_F(Printer, OtherPrintersAreNotAttached) {
  EXPECT_EQ(bios::printCharacter(1, 'A'), bios::kPrinterFailed);
  EXPECT_FALSE(std::filesystem::exists(at("OUT.PRN")));
}

class UnwritablePrinter : public Printer {
 protected:
  void SetUp() override {
    // The directories do not exist, so the failure comes from opening the file.
    printerPath = "missing/dir/OUT.PRN";
    Printer::SetUp();
  }
};

TEST_F(UnwritablePrinter, WarnsOnceAndDropsTheBytes) {
  CaptureStderr();
  EXPECT_EQ(bios::printCharacter(0, 'A'), bios::kPrinterFailed);
  EXPECT_EQ(bios::printCharacter(0, 'B'), bios::kPrinterFailed);
  const std::string warning = GetCapturedStderr();
  EXPECT_EQ(
      warning,
      "trolldyp: cannot write the printer file missing/dir/OUT.PRN: No such file or directory; "
      "printer output is dropped\n");
  EXPECT_TRUE(pc::machine().printer.failed);
  EXPECT_EQ(pc::machine().printer.bytesPrinted, 0u);
  // The counter counts calls, failed ones too, while bytesPrinted counts only bytes that reached
  // the file.
  EXPECT_EQ(pc::machine().counters.printer, 2u);
}

class FullDiskPrinter : public Printer {
 protected:
  void SetUp() override {
    // This Linux device can be opened, but writing to it fails for lack of space, so the failure
    // comes later than in the fixture above.
    printerPath = "/dev/full";
    Printer::SetUp();
  }
};

TEST_F(FullDiskPrinter, AWriteThatFailsWarnsOnceAndDropsTheRest) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CaptureStderr();
  EXPECT_EQ(bios::printCharacter(0, 'A'), bios::kPrinterFailed);
  EXPECT_EQ(bios::printCharacter(0, 'B'), bios::kPrinterFailed);
  const std::string warning = GetCapturedStderr();
  // Each warning ends in a newline, so one newline for two failed calls means the second was
  // silent.
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1);
  EXPECT_NE(warning.find("/dev/full: No space left on device; printer output is dropped"),
            std::string::npos);
}

}  // namespace
