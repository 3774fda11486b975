// The adapter's I/O ports: index and data ports, 16-bit outputs, the input status register.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/ports.h"

namespace {

// Each row selects a register at indexPort, writes one byte and says which byte must come back,
// both from the adapter's field and from a read of the data port. Where written and stored differ,
// the register keeps fewer bits than it is given.
struct RegisterCase {
  const char* name;
  std::uint16_t indexPort;
  std::uint8_t index;
  std::uint8_t written;
  std::uint8_t stored;
  // The lambdas in the table capture nothing, so they convert to this plain function pointer and
  // each row can name a field in a different part of the adapter.
  std::uint8_t (*field)(const pc::EgaAdapter&);
};

// Four rows write bits that must be dropped: map mask F5h leaves 05h, set/reset FCh leaves 0Ch,
// data rotate FFh leaves 1Fh and read map select 06h leaves 02h. In the other rows the byte comes
// back unchanged.
const RegisterCase kRegisters[] = {
    {"map mask", pc::kSequencerIndexPort, 0x02, 0xF5, 0x05,
     [](const pc::EgaAdapter& a) { return a.sequencer.mapMask; }},
    {"set/reset", pc::kGraphicsIndexPort, 0x00, 0xFC, 0x0C,
     [](const pc::EgaAdapter& a) { return a.graphics.setReset; }},
    {"enable set/reset", pc::kGraphicsIndexPort, 0x01, 0x0F, 0x0F,
     [](const pc::EgaAdapter& a) { return a.graphics.enableSetReset; }},
    {"colour compare", pc::kGraphicsIndexPort, 0x02, 0x07, 0x07,
     [](const pc::EgaAdapter& a) { return a.graphics.colourCompare; }},
    {"data rotate", pc::kGraphicsIndexPort, 0x03, 0xFF, 0x1F,
     [](const pc::EgaAdapter& a) { return a.graphics.dataRotate; }},
    {"read map select", pc::kGraphicsIndexPort, 0x04, 0x06, 0x02,
     [](const pc::EgaAdapter& a) { return a.graphics.readMapSelect; }},
    {"mode", pc::kGraphicsIndexPort, 0x05, 0x0A, 0x0A,
     [](const pc::EgaAdapter& a) { return a.graphics.mode; }},
    {"colour don't care", pc::kGraphicsIndexPort, 0x07, 0x03, 0x03,
     [](const pc::EgaAdapter& a) { return a.graphics.colourDontCare; }},
    {"bit mask", pc::kGraphicsIndexPort, 0x08, 0x81, 0x81,
     [](const pc::EgaAdapter& a) { return a.graphics.bitMask; }},
    {"cursor start", pc::kCrtcIndexPort, 0x0A, 0x2B, 0x2B,
     [](const pc::EgaAdapter& a) { return a.crtc.cursorStart; }},
    {"cursor end", pc::kCrtcIndexPort, 0x0B, 0x0C, 0x0C,
     [](const pc::EgaAdapter& a) { return a.crtc.cursorEnd; }},
    {"start high", pc::kCrtcIndexPort, 0x0C, 0x80, 0x80,
     [](const pc::EgaAdapter& a) { return a.crtc.startHigh; }},
    {"start low", pc::kCrtcIndexPort, 0x0D, 0x12, 0x12,
     [](const pc::EgaAdapter& a) { return a.crtc.startLow; }},
    {"cursor high", pc::kCrtcIndexPort, 0x0E, 0x07, 0x07,
     [](const pc::EgaAdapter& a) { return a.crtc.cursorHigh; }},
    {"cursor low", pc::kCrtcIndexPort, 0x0F, 0xD0, 0xD0,
     [](const pc::EgaAdapter& a) { return a.crtc.cursorLow; }},
    {"underline", pc::kCrtcIndexPort, 0x14, 0x07, 0x07,
     [](const pc::EgaAdapter& a) { return a.crtc.underline; }},
};

TEST(Ports, SixteenBitOutputsSetIndexThenRegister) {
  for (const RegisterCase& c : kRegisters) {
    SCOPED_TRACE(c.name);
    // Booting again for each row keeps a value left by an earlier row from satisfying a later one.
    pc::boot({});
    // The low byte goes to the index port and the high byte to the port after it, so the map mask
    // row sends F502h: index 02h, data F5h.
    pc::outw(c.indexPort, static_cast<std::uint16_t>(c.written << 8 | c.index));
    EXPECT_EQ(c.field(pc::machine().ega), c.stored);
    EXPECT_EQ(pc::inb(c.indexPort), c.index);
    EXPECT_EQ(pc::inb(static_cast<std::uint16_t>(c.indexPort + 1)), c.stored);
  }
}

TEST(Ports, ByteOutputsToIndexAndDataPortsDoTheSame) {
  pc::boot({});
  pc::outb(pc::kGraphicsIndexPort, pc::kGcBitMask);
  pc::outb(pc::kGraphicsDataPort, 0x42);
  EXPECT_EQ(pc::machine().ega.graphics.bitMask, 0x42);
  pc::outb(pc::kGraphicsDataPort, 0x24);  // the index stays selected
  EXPECT_EQ(pc::machine().ega.graphics.bitMask, 0x24);
  pc::outb(pc::kCrtcIndexPort, pc::kCrtcStartHigh);
  pc::outb(pc::kCrtcDataPort, 0x40);
  // The high register supplies the upper byte, so 40h gives 4000h. This also relies on the low
  // register being 0 after a boot.
  EXPECT_EQ(pc::machine().ega.crtc.startAddress(), 0x4000);
}

// The index is cut to the bits the port decodes before it is kept: 0Ah is 1010b and loses bit 3 to
// give 2, 18h is 11000b and loses bit 4 to give 8. The sequencer port then reads back the cut
// value, not the one written.
TEST(Ports, IndexPortsKeepOnlyTheBitsTheyDecode) {
  pc::boot({});
  pc::outw(pc::kSequencerIndexPort, 0x030A);  // index 0Ah decodes as 2
  EXPECT_EQ(pc::machine().ega.sequencer.mapMask, 0x03);
  EXPECT_EQ(pc::inb(pc::kSequencerIndexPort), 0x02);
  pc::outw(pc::kGraphicsIndexPort, 0x5518);  // index 18h decodes as 8
  EXPECT_EQ(pc::machine().ega.graphics.bitMask, 0x55);
}

TEST(Ports, UnemulatedRegistersAndPortsIgnoreWritesAndReadFF) {
  pc::boot({});
  // A copy is needed because the writes below go to the machine's own adapter, and a reference
  // would change along with it. It lives on the heap since it includes the display planes.
  const auto before = std::make_unique<pc::EgaAdapter>(pc::machine().ega);
  pc::outw(pc::kSequencerIndexPort, 0x0F04);  // memory mode
  pc::outw(pc::kGraphicsIndexPort, 0x0F09);
  pc::outw(pc::kCrtcIndexPort, 0x5000);      // horizontal total
  pc::outb(0x3C0, 0x11);                     // attribute controller
  pc::outb(0x0061, 0x03);                    // speaker
  // Were this port decoded, index 0Ch would take 80h and the start address compared below would
  // change.
  pc::outw(pc::kMonoCrtcIndexPort, 0x800C);  // not decoded in colour operation
  const pc::EgaAdapter& after = pc::machine().ega;
  EXPECT_EQ(after.sequencer.mapMask, before->sequencer.mapMask);
  EXPECT_EQ(after.crtc.startAddress(), before->crtc.startAddress());
  EXPECT_EQ(after.planes, before->planes);
  // These three reads depend on the indexes left selected by the writes above: an index without an
  // emulated register is still selected, but its data port answers FFh.
  EXPECT_EQ(pc::inb(pc::kSequencerDataPort), 0xFF);  // index 4
  EXPECT_EQ(pc::inb(pc::kGraphicsDataPort), 0xFF);   // index 9
  EXPECT_EQ(pc::inb(pc::kCrtcDataPort), 0xFF);       // index 0
  EXPECT_EQ(pc::inb(0x3C0), 0xFF);
  EXPECT_EQ(pc::inb(pc::kMonoInputStatusPort), 0xFF);
}

TEST(Ports, InputStatusTogglesRetraceAndDisplayEnableOnEveryRead) {
  pc::boot({});
  const std::uint8_t first = pc::inb(pc::kInputStatusPort);
  const std::uint8_t second = pc::inb(pc::kInputStatusPort);
  // The exclusive or leaves just the bits that differ, so 09h means that bits 0 and 3 both flipped
  // and the others stayed the same.
  EXPECT_EQ(first ^ second, 0x09);
  // Both ways of waiting end within two reads.
  for (bool wanted : {true, false}) {
    // The count starts at 1 for the read made by the first loop condition. If the second read does
    // not show the wanted state either, the count becomes 3 and the assertion ends a loop that
    // might otherwise never stop.
    int reads = 1;
    while (((pc::inb(pc::kInputStatusPort) & pc::kVerticalRetraceBit) != 0) != wanted)
      ASSERT_LE(++reads, 2);
  }
}

TEST(Ports, MonochromeOperationMovesCrtcAndInputStatus) {
  pc::MachineConfig c;
  c.adapter = pc::AdapterKind::Mono;
  pc::boot(c);
  // The low byte 0Ah selects the cursor start register and the high byte 2Ah is its value.
  pc::outw(pc::kMonoCrtcIndexPort, 0x2A0A);
  EXPECT_EQ(pc::machine().ega.crtc.cursorStart, 0x2A);
  EXPECT_EQ(pc::inb(pc::kMonoCrtcDataPort), 0x2A);
  // If this write were decoded it would set the cursor start to 0, so the unchanged 2Ah below
  // shows that it was dropped.
  pc::outw(pc::kCrtcIndexPort, 0x000A);  // the colour address is not decoded
  EXPECT_EQ(pc::machine().ega.crtc.cursorStart, 0x2A);
  EXPECT_EQ(pc::inb(pc::kInputStatusPort), 0xFF);
  // The two reads may be evaluated in either order, which does not matter because the exclusive or
  // is the same both ways.
  EXPECT_EQ(pc::inb(pc::kMonoInputStatusPort) ^ pc::inb(pc::kMonoInputStatusPort), 0x09);
  // Sequencer and graphics controller stay where they are.
  pc::outw(pc::kGraphicsIndexPort, 0x0F08);
  EXPECT_EQ(pc::machine().ega.graphics.bitMask, 0x0F);
}

}  // namespace
