// A second boot in one process starts from exactly the state of the first: whatever the run before
// it did with files, temporary files, the printer, the memory budget, keys, the clock, the program
// view and the tools' purpose, everything of the machine is as a fresh boot makes it. Only the
// drive, which stands for the disk, keeps the files written on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/memory_drive.h"
#include "platform/bios_keyboard.h"
#include "platform/bios_printer.h"
#include "platform/bios_video.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program_view.h"
#include "platform/rt.h"

namespace {

// Everything of a machine that a boot sets, as one comparable value (the clock's start, a time of
// the host, aside).
struct MachineState {
  pc::Hardware hardware;
  std::string printerPath;
  bool printerOpen = false;
  bool printerFailed = false;
  std::uint64_t bytesPrinted = 0;
  std::size_t budgetLimit = 0, budgetUsed = 0, budgetBlocks = 0;
  std::vector<std::string> openFiles;
  std::vector<std::string> temporaries;
  std::uint32_t temporariesMade = 0;
  bool clockFrozen = false;
  int pendingScanCode = 0;
  std::array<std::uint64_t, 256> video{}, keyboard{}, dos{};
  std::uint64_t printer = 0, idle = 0, keyChecks = 0;
  const pc::HostEvents* host = nullptr;
  const pc::ProgramView* programView = nullptr;
  std::string purpose;
  const host::Drive* drive = nullptr;

  bool operator==(const MachineState&) const = default;
};

MachineState stateOf(const pc::Machine& m) {
  MachineState s;
  s.hardware = m.hardware();
  s.printerPath = m.printer.path;
  s.printerOpen = m.printer.file != nullptr;
  s.printerFailed = m.printer.failed;
  s.bytesPrinted = m.printer.bytesPrinted;
  s.budgetLimit = m.budget.limitBytes;
  s.budgetUsed = m.budget.usedBytes;
  s.budgetBlocks = m.budget.blocks.size();
  for (const pc::DosFile& file : m.files)
    if (file.open || file.file) s.openFiles.push_back(file.hostName);
  for (const pc::DosTemporary& file : m.dosState.temporaries)
    s.temporaries.push_back(file.hostName);
  s.temporariesMade = m.dosState.temporariesMade;
  s.clockFrozen = m.clock.fixedTicks.has_value();
  s.pendingScanCode = m.runtime.pendingScanCode;
  s.video = m.counters.video;
  s.keyboard = m.counters.keyboard;
  s.dos = m.counters.dos;
  s.printer = m.counters.printer;
  s.idle = m.counters.idle;
  s.keyChecks = m.counters.keyChecks;
  s.host = m.host;
  s.programView = m.programView;
  s.purpose = m.purpose;
  s.drive = m.drive.get();
  return s;
}

class Quiet : public pc::HostEvents {};

TEST(Reboot, ASecondBootStartsFromTheStateOfTheFirst) {
  const auto drive = std::make_shared<host::MemoryDrive>();
  const std::string printerFile =
      (std::filesystem::temp_directory_path() / ("trolldyp-reboot-" + std::to_string(::getpid())))
          .string();
  pc::MachineConfig config;
  config.adapter = pc::AdapterKind::Vga;
  config.memoryKB = 64;
  config.printerPath = printerFile;
  config.drive = drive;
  pc::boot(config);
  const MachineState fresh = stateOf(pc::machine());

  // A run that leaves something of everything behind.
  Quiet host;
  pc::attachHost(&host);
  const pc::ProgramView view;
  const pc::ProgramViewScope registered(view);
  ASSERT_EQ(dos::createFile("KEPT.TDP").error, 0);  // stays open
  const dos::Result kept = dos::openFile("KEPT.TDP", 2);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(dos::writeFile(static_cast<std::uint16_t>(kept.value), "bytes", 5).value, 5u);
  std::string temporary;
  ASSERT_TRUE(dos::createTemporaryFile(temporary).ok());  // neither renamed nor deleted
  EXPECT_EQ(bios::printCharacter(0, 'P'), bios::kPrinterSelected);
  void* block = rt::allocate(4096);
  ASSERT_NE(block, nullptr);
  bios::storeKeystroke(0x4800);  // Up: 0 now, its scan code owed
  EXPECT_EQ(rt::readKeyNoEcho(), 0);
  bios::storeKeystroke(0x1C0D);
  bios::setVideoMode(0x10);
  pc::machine().clock.fixedTicks = 77;
  pc::machine().purpose = "tools";
  ASSERT_NE(stateOf(pc::machine()), fresh);

  pc::boot(config);
  EXPECT_TRUE(stateOf(pc::machine()) == fresh);
  // The drive is the disk: the file written stays, the temporary file the run left is gone.
  EXPECT_EQ(drive->names(), std::vector<std::string>{"KEPT.TDP"});
  EXPECT_EQ(drive->bytes("KEPT.TDP"), (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
  // And the machine after that one starts alike.
  ASSERT_TRUE(dos::createTemporaryFile(temporary).ok());
  EXPECT_EQ(pc::machine().dosState.temporariesMade, 1u);
  pc::boot(config);
  EXPECT_TRUE(stateOf(pc::machine()) == fresh);
  rt::release(block);  // a block outlives the machine it came from (the budget is the machine's)
  std::filesystem::remove(printerFile);
}

}  // namespace
