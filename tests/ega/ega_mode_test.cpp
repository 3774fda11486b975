/*
 * Boots a machine for each kind of display adapter and checks what the driver reports about it,
 * when egaOpen enters graphics mode, and what egaClose puts back. The two table tests share one
 * list of expectations, and each round starts with its own boot. The mode checks read the BIOS
 * data area and a count of mode sets, so an unwanted mode set shows even if the mode number ends
 * up the same. The last test feeds hand-made probe results to the processor check.
 */
#include "ega/ega_mode.h"

#include <gtest/gtest.h>

#include "ega/processor.h"
#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "support/program_fixture.h"

namespace {

// detect is the result expected from both egaDetect and egaOpen, with 0 for success. startMode is
// the text mode the machine boots in.
struct AdapterCase {
  pc::AdapterKind adapter;
  const char* name;
  int detect;
  int has256K;
  std::uint8_t startMode;
};

// The two answers are independent: mono passes the memory test with 1 yet is refused, and cga
// gives -1 there.
const AdapterCase kAdapters[] = {
    {pc::AdapterKind::Ega, "ega", 0, 1, 3},     {pc::AdapterKind::Vga, "vga", 0, 1, 3},
    {pc::AdapterKind::Ega64, "ega64", 1, 0, 3}, {pc::AdapterKind::Mono, "mono", 1, 1, 7},
    {pc::AdapterKind::Cga, "cga", 1, -1, 3},
};

class EgaModeControl : public FreshProgram {
 protected:
  void boot(pc::AdapterKind adapter) { startProgram({.adapter = adapter}); }
};

TEST_F(EgaModeControl, DetectAndMemoryTestPerAdapter) {
  for (const AdapterCase& c : kAdapters) {
    boot(c.adapter);
    EXPECT_EQ(egaDetect(), c.detect) << c.name;
    EXPECT_EQ(egaHas256K(), c.has256K) << c.name;
  }
}

TEST_F(EgaModeControl, OpenSwitchesToGraphicsOnlyOnAUsableAdapter) {
  for (const AdapterCase& c : kAdapters) {
    // The boot must also reset the driver's state: vga leaves cpuIs386 true, and the ega64 round
    // after it expects false.
    boot(c.adapter);
    const int result = egaOpen();
    EXPECT_EQ(result, c.detect) << c.name;
    if (c.detect == 0) {
      EXPECT_EQ(bda::videoMode(), 0x10) << c.name;
      EXPECT_EQ(egaMode.egaSavedMode, c.startMode) << c.name;
      EXPECT_TRUE(egaMode.cpuIs386) << c.name;
    } else {
      EXPECT_EQ(bda::videoMode(), c.startMode) << c.name;
      EXPECT_EQ(egaMode.egaSavedMode, kEgaNoSavedMode) << c.name;
      EXPECT_FALSE(egaMode.cpuIs386) << c.name;
    }
  }
}

TEST_F(EgaModeControl, CloseRestoresTheSavedModeOnce) {
  boot(pc::AdapterKind::Ega);
  // Read after the boot, so that only later mode sets count.
  const auto bootModeSets = pc::machine().counters.video[0x00];
  egaClose();  // nothing saved: nothing happens
  EXPECT_EQ(bda::videoMode(), 3);
  EXPECT_EQ(pc::machine().counters.video[0x00], bootModeSets);

  ASSERT_EQ(egaOpen(), 0);
  egaClose();
  EXPECT_EQ(bda::videoMode(), 3);
  EXPECT_EQ(egaMode.egaSavedMode, kEgaNoSavedMode);
  const auto modeSets = pc::machine().counters.video[0x00];
  // Enters 10h behind the driver's back; a close that still restored mode 3 would change the mode
  // and add a second count.
  bios::setVideoMode(0x10);
  egaClose();  // the second close changes nothing
  EXPECT_EQ(bda::videoMode(), 0x10);
  EXPECT_EQ(pc::machine().counters.video[0x00], modeSets + 1);
}

// Each egaOpen saves the mode in effect, so a second open from graphics mode saves 10h.
TEST_F(EgaModeControl, OpenSavesTheModeItFinds) {
  boot(pc::AdapterKind::Ega);
  ASSERT_EQ(egaOpen(), 0);
  ASSERT_EQ(egaOpen(), 0);
  EXPECT_EQ(egaMode.egaSavedMode, 0x10);
}

TEST(ProcessorClass, OnlyAn80386OrLaterCounts) {
  struct Case {
    const char* name;
    ProcessorProbes probes;
    bool is386;
  };
  // Without the leading flag the bytes don't matter, even all zero. With it, a last byte of FFh
  // means an 80286, while 00h and 80h both count as a 386.
  const Case cases[] = {
      {"8086/8088/80186/80188", {false, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, false},
      {"8086 with a stray image byte", {false, {0, 0, 0, 0, 0, 0}}, false},
      {"80286", {true, {0xFF, 0x03, 0x00, 0x10, 0x00, 0xFF}}, false},
      {"80386", {true, {0xFF, 0x03, 0x00, 0x10, 0x00, 0x00}}, true},
      {"80486 with a high base", {true, {0xFF, 0x03, 0x00, 0x10, 0x00, 0x80}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(processorIs386(c.probes), c.is386) << c.name;
  EXPECT_TRUE(processorIs386(probeProcessor()));
}

}  // namespace
