// The machine's hardware as one value: saved, compared and restored whole, apart from the host
// side; and the current machine refused before a boot.
#include <gtest/gtest.h>

#include <memory>

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/rt.h"

namespace {

// Hardware values are 1.3 MB each: kept on the heap.
std::unique_ptr<pc::Hardware> saved() {
  return std::make_unique<pc::Hardware>(pc::machine().hardware());
}

TEST(Hardware, TwoFreshMachinesOfOneConfigurationAreEqual) {
  for (const pc::AdapterFacts& facts : pc::kAdapterFacts) {
    SCOPED_TRACE(facts.name);
    pc::MachineConfig config;
    config.adapter = facts.kind;
    pc::boot(config);
    const auto first = saved();
    pc::boot(config);
    EXPECT_TRUE(*first == pc::machine().hardware());
    EXPECT_EQ(first->adapter, facts.kind);
  }
}

TEST(Hardware, EachPartOfThePcCountsAndTheHostSideDoesNot) {
  pc::boot({});
  const auto fresh = saved();

  // Queries and the host side's bookkeeping leave the hardware as it was.
  bios::getVideoState();
  bios::readCursor(0);
  rt::release(rt::allocate(100));
  pc::machine().counters.keyChecks = 7;
  EXPECT_TRUE(*fresh == pc::machine().hardware());

  struct Change {
    const char* what;
    void (*apply)();
  };
  const Change changes[] = {
      {"a text cell",
       [] {
         pc::writeByte({pc::kColourTextSegment, 10}, 'x');
       }},
      {"the data area (a keystroke)", [] { bios::storeKeystroke(0x1E61); }},
      {"an adapter register", [] { pc::outw(pc::kGraphicsIndexPort, 0x0508); }},
      {"the palette", [] { bios::setPaletteRegister(3, 9); }},
      {"the cursor", [] { bios::setCursorPosition(0, 4, 5); }},
      {"the plane bytes",
       [] {
         bios::setVideoMode(pc::kGraphicsMode);
         pc::writeByte({pc::kGraphicsSegment, 0}, 0xFF);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    pc::boot({});
    change.apply();
    EXPECT_FALSE(*fresh == pc::machine().hardware());
  }
}

TEST(Hardware, ARestoredCopyShowsTheScreenItWasTakenFrom) {
  pc::boot({});
  pc::writeByte({pc::kColourTextSegment, 0}, 'A');
  bios::setCursorPosition(0, 2, 3);
  const auto before = saved();
  const std::vector<std::string> rows = pc::textRows();

  pc::writeByte({pc::kColourTextSegment, 0}, 'B');
  bios::scrollUp(0, 0x07, 0, 0, 24, 79);
  EXPECT_NE(pc::textRows(), rows);
  EXPECT_EQ(pc::textRows(*before), rows);

  pc::machine().hardware() = *before;
  EXPECT_EQ(pc::textRows(), rows);
  EXPECT_EQ(bda::cursorPosition(0), 0x0203);
  EXPECT_TRUE(*before == pc::machine().hardware());
}

TEST(MachineDeathTest, UsingTheMachineBeforeABootStopsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The death test's child process starts without a machine.
  EXPECT_DEATH(bios::getVideoState(), "trolldyp: internal error: the virtual PC was used before");
}

}  // namespace
