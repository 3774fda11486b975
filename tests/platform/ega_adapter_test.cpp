// The EGA adapter's CPU read and write paths, driven as the program drives them: register writes
// through the ports, reads and writes of display memory at A000h.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/bios_video.h"
#include "platform/ega_adapter.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

// Puts the machine into graphics mode 10h before each test, so that A000h reaches the planes and
// the registers start in the state a mode set leaves. The helpers either go through ports and
// memory as a program does, or reach into the adapter directly to prepare and inspect it.
class EgaCpuPath : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::boot({});
    bios::setVideoMode(0x10);
  }
  static pc::EgaAdapter& ega() { return pc::machine().ega; }
  static void gc(std::uint8_t index, std::uint8_t value) {
    // A word written to the index port carries the register number in its low byte and the value
    // in its high byte: index 8 with value 10h goes out as 1008h.
    pc::outw(pc::kGraphicsIndexPort, static_cast<std::uint16_t>(value << 8 | index));
  }
  static void mapMask(std::uint8_t planes) {
    pc::outw(pc::kSequencerIndexPort, static_cast<std::uint16_t>(planes << 8 | pc::kSeqMapMask));
  }
  static std::uint8_t read(std::uint16_t offset) {
    return pc::readByte({pc::kGraphicsSegment, offset});
  }
  static void write(std::uint16_t offset, std::uint8_t value) {
    pc::writeByte({pc::kGraphicsSegment, offset}, value);
  }
  static void setPlanes(std::uint16_t offset, std::array<std::uint8_t, 4> bytes) {
    // The bytes go straight into the planes, past the write logic, so neither the registers nor
    // the latches have a say and the latches keep what they held.
    for (int p = 0; p < 4; ++p) ega().planes[p][offset] = bytes[p];
  }
  static std::array<std::uint8_t, 4> planesAt(std::uint16_t offset) {
    return {ega().planes[0][offset], ega().planes[1][offset], ega().planes[2][offset],
            ega().planes[3][offset]};
  }
  // The eight pixels of the byte at offset 0 of scan line 0.
  static std::array<std::uint8_t, 8> pixels() {
    std::array<std::uint8_t, 8> out{};
    for (int x = 0; x < 8; ++x) out[x] = pc::ega::pixelAt(ega(), 0, x, 0);
    return out;
  }
  // Pixels 0..7 of the first byte get colours 0..7.
  static void paintRamp() { setPlanes(0, {0x55, 0x33, 0x0F, 0x00}); }
};

using Pixels = std::array<std::uint8_t, 8>;
using Planes = std::array<std::uint8_t, 4>;

TEST_F(EgaCpuPath, SetResetUnderTheBitMaskKeepsTheOtherSevenPixels) {
  // Pixel x is bit 7 - x of each plane's byte, and plane p adds 2 to the power p to the colour.
  // For pixel 5, bit 2 is set in 55h and 0Fh but clear in 33h, giving 1 + 4 = 5.
  paintRamp();
  ASSERT_EQ(pixels(), (Pixels{0, 1, 2, 3, 4, 5, 6, 7}));
  gc(pc::kGcSetReset, 9);
  gc(pc::kGcEnableSetReset, 0x0F);
  gc(pc::kGcBitMask, 0x10);  // pixel 3
  // The read is there for its side effect: it fills the latches, from which the seven pixels
  // outside the mask are written back.
  read(0);
  write(0, 0xA5);  // the processor's byte does not matter
  EXPECT_EQ(pixels(), (Pixels{0, 1, 2, 9, 4, 5, 6, 7}));
}

TEST_F(EgaCpuPath, WithoutSetResetThePlottedPixelTakesTheProcessorByteInEveryPlane) {
  // The state a mode set leaves: a read-modify-write with one mask bit gives colour 15.
  paintRamp();
  gc(pc::kGcBitMask, 0x01);
  // The argument is evaluated first, so the latches are loaded before the write. The read returns
  // plane 0's 55h, whose bit 0 is set; that bit goes into all four planes at pixel 7 and makes 15,
  // while pixel 6 comes back from the latches.
  write(0, read(0));
  EXPECT_EQ(pixels()[7], 0x0F);
  EXPECT_EQ(pixels()[6], 6);
}

TEST_F(EgaCpuPath, WritesCombineWithWhateverTheLatchesHoldFromTheLastRead) {
  setPlanes(100, {0xFF, 0x00, 0xFF, 0x00});  // colour 5 all over
  gc(pc::kGcSetReset, 0x0A);
  gc(pc::kGcEnableSetReset, 0x0F);
  gc(pc::kGcBitMask, 0x0F);
  read(100);  // latches from offset 100
  // Mask 0Fh takes pixels 4 to 7 from set/reset, colour 10. Pixels 0 to 3 come from the latches
  // and so show colour 5 from offset 100, not the black that offset 0 held.
  write(0, 0);
  EXPECT_EQ(pixels(), (Pixels{5, 5, 5, 5, 10, 10, 10, 10}));
  EXPECT_EQ(ega().latches, (Planes{0xFF, 0x00, 0xFF, 0x00})) << "a write leaves the latches";
}

TEST_F(EgaCpuPath, ReadMapSelectPicksThePlaneAndEveryReadLoadsAllLatches) {
  setPlanes(7, {0x11, 0x22, 0x44, 0x88});
  for (std::uint8_t p = 0; p < 4; ++p) {
    gc(pc::kGcReadMapSelect, p);
    // The four plane bytes are 11h shifted left by the plane number, so each plane gives a value
    // of its own: plane 2 must read 44h.
    EXPECT_EQ(read(7), 0x11 << p);
    EXPECT_EQ(ega().latches, (Planes{0x11, 0x22, 0x44, 0x88}));
  }
  gc(pc::kGcReadMapSelect, 0x07);  // only two bits of plane number
  EXPECT_EQ(read(7), 0x88);
}

TEST_F(EgaCpuPath, MapMaskLimitsWhichPlanesAWriteReaches) {
  // Map mask 05h has bits 0 and 2 set, so planes 1 and 3 keep their zeros. With mask 0 further
  // down, the write of FFh reaches no plane at all.
  mapMask(0x05);
  write(3, 0xC3);
  EXPECT_EQ(planesAt(3), (Planes{0xC3, 0x00, 0xC3, 0x00}));
  mapMask(0x00);
  write(3, 0xFF);
  EXPECT_EQ(planesAt(3), (Planes{0xC3, 0x00, 0xC3, 0x00}));
}

TEST_F(EgaCpuPath, WriteModeOneCopiesTheLatchesWhateverTheMaskAndData) {
  setPlanes(10, {0x12, 0x34, 0x56, 0x78});
  // The target starts with a value unlike any of the source bytes, so that plane 2, which map mask
  // 0Bh leaves out, can be seen to keep its EEh.
  setPlanes(20, {0xEE, 0xEE, 0xEE, 0xEE});
  gc(pc::kGcMode, 0x01);
  gc(pc::kGcBitMask, 0x00);
  gc(pc::kGcDataRotate, 0x18);  // XOR: ignored in write mode 1
  mapMask(0x0B);
  read(10);
  write(20, 0x00);
  EXPECT_EQ(planesAt(20), (Planes{0x12, 0x34, 0xEE, 0x78}));
}

TEST_F(EgaCpuPath, WriteModeTwoPaintsTheColourOfTheProcessorBitsUnderTheMask) {
  paintRamp();
  gc(pc::kGcMode, 0x02);
  // Mask F0h covers pixels 0 to 3. The other four are rewritten from the latches, so the read has
  // to come before the write.
  gc(pc::kGcBitMask, 0xF0);
  read(0);
  write(0, 0xFC);  // colour 12, the high nibble ignored
  EXPECT_EQ(pixels(), (Pixels{12, 12, 12, 12, 4, 5, 6, 7}));
}

TEST_F(EgaCpuPath, WriteModeThreeIsNotAnEgaModeAndWritesNothing) {
  gc(pc::kGcMode, 0x03);
  write(0, 0xFF);
  EXPECT_EQ(planesAt(0), (Planes{0, 0, 0, 0}));
}

// One row of the rotate and function table. The four planes get the same latch, and the bit mask
// stays at FFh, so a single expected byte describes the whole result.
struct FunctionCase {
  const char* name;
  std::uint8_t dataRotate;  // register 3
  std::uint8_t value;       // processor byte
  std::uint8_t latch;       // every plane's latch
  std::uint8_t expected;    // every plane's new byte
};

TEST_F(EgaCpuPath, RotateAndLogicalFunctionsCombineDataWithTheLatches) {
  // The low three bits of the register are the rotate count and the next two the function. The
  // rotation to the right comes first: for 13h, 01h turned right by 3 is 20h, and the OR with
  // latch 01h gives 21h.
  const FunctionCase cases[] = {
      {"replace", 0x00, 0x0F, 0xF0, 0x0F},  {"and", 0x08, 0x3C, 0xF0, 0x30},
      {"or", 0x10, 0x3C, 0xF0, 0xFC},       {"xor", 0x18, 0x3C, 0xF0, 0xCC},
      {"rotate 1", 0x01, 0x01, 0x00, 0x80}, {"rotate 4", 0x04, 0x12, 0x00, 0x21},
      {"rotate 7", 0x07, 0x80, 0x00, 0x01}, {"rotate 3 then or", 0x13, 0x01, 0x01, 0x21},
  };
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.name);
    setPlanes(0, {c.latch, c.latch, c.latch, c.latch});
    gc(pc::kGcDataRotate, c.dataRotate);
    // Loads the row's latch value; without this read the functions would combine with the latches
    // of the row before.
    read(0);
    write(0, c.value);
    EXPECT_EQ(planesAt(0), (Planes{c.expected, c.expected, c.expected, c.expected}));
  }
}

TEST_F(EgaCpuPath, LogicalFunctionAppliesToSetResetData) {
  setPlanes(0, {0xFF, 0xFF, 0x00, 0x00});  // colour 3
  // Colour 6 XOR colour 3 is 5. Mask 80h limits this to pixel 0, and the other seven keep colour 3
  // from the latches.
  gc(pc::kGcSetReset, 0x06);
  gc(pc::kGcEnableSetReset, 0x0F);
  gc(pc::kGcDataRotate, 0x18);  // XOR
  gc(pc::kGcBitMask, 0x80);
  read(0);
  write(0, 0);
  EXPECT_EQ(pixels(), (Pixels{5, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(EgaCpuPath, EnableSetResetPerPlaneMixesSetResetAndProcessorData) {
  gc(pc::kGcSetReset, 0x01);        // plane 0 from set/reset: all ones
  gc(pc::kGcEnableSetReset, 0x03);  // planes 0 and 1 from set/reset; 2 and 3 from the processor
  // Plane 1 is enabled but its set/reset bit is 0, so it is filled with 00h and not with the
  // processor's A0h.
  write(0, 0xA0);
  EXPECT_EQ(planesAt(0), (Planes{0xFF, 0x00, 0xA0, 0xA0}));
}

TEST_F(EgaCpuPath, ReadModeOneComparesColoursUnderDontCare) {
  paintRamp();  // colours 0..7
  // Bit 3 of the mode register turns on colour compare: a read then returns one bit for each
  // pixel, set where the colour matches. Pixel 5 is bit 2, hence 04h.
  gc(pc::kGcMode, 0x08);
  gc(pc::kGcColourCompare, 5);
  EXPECT_EQ(read(0), 0x04);         // pixel 5
  gc(pc::kGcColourDontCare, 0x01);  // only plane 0 counts: the odd colours
  EXPECT_EQ(read(0), 0x55);
  gc(pc::kGcColourDontCare, 0x00);  // nothing counts: every pixel matches
  EXPECT_EQ(read(0), 0xFF);
  // A read in compare mode fills the latches too, with the plane bytes and not with the result of
  // the comparison.
  EXPECT_EQ(ega().latches, (Planes{0x55, 0x33, 0x0F, 0x00}));
}

TEST_F(EgaCpuPath, PixelAtReadsFromTheGivenPageStartAndIgnoresPointsOffTheLine) {
  // The last byte of a page of 350 lines of 80 bytes, starting at 8000h. Its bit 0 is x = 639, and
  // plane 3 alone gives colour 8.
  ega().planes[3][0x8000 + 349 * 80 + 79] = 0x01;
  EXPECT_EQ(pc::ega::pixelAt(ega(), 0x8000, 639, 349), 8);
  EXPECT_EQ(pc::ega::pixelAt(ega(), 0x0000, 639, 349), 0);
  // Taken as a plain offset, x = 640 would land in the 80 bytes after this line, so the limits
  // have to be checked before the address is worked out.
  EXPECT_EQ(pc::ega::pixelAt(ega(), 0x8000, 640, 349), 0);
  EXPECT_EQ(pc::ega::pixelAt(ega(), 0x8000, -1, 0), 0);
  EXPECT_EQ(pc::ega::pixelAt(ega(), 0x8000, 0, -1), 0);
}

TEST(EgaRegisters, ResetGivesTheStateAModeSetLeaves) {
  pc::EgaAdapter adapter;
  adapter.sequencer.mapMask = 0x03;
  // The ten values go to the graphics registers by position and none of them is 0, so a register
  // found at 0 afterwards must have been cleared by the reset.
  adapter.graphics = {3, 9, 0x0F, 4, 0x1B, 2, 0x0A, 5, 0x01, 0x3C};
  pc::ega::resetRegisters(adapter);
  EXPECT_EQ(adapter.sequencer.mapMask, 0x0F);
  EXPECT_EQ(adapter.graphics.setReset, 0);
  EXPECT_EQ(adapter.graphics.enableSetReset, 0);
  EXPECT_EQ(adapter.graphics.rotateCount(), 0);
  EXPECT_EQ(adapter.graphics.function(), pc::GcFunction::Replace);
  EXPECT_EQ(adapter.graphics.readMapSelect, 0);
  EXPECT_EQ(adapter.graphics.writeMode(), 0);
  EXPECT_EQ(adapter.graphics.readMode(), 0);
  EXPECT_EQ(adapter.graphics.colourDontCare, 0x0F);
  EXPECT_EQ(adapter.graphics.bitMask, 0xFF);
}

}  // namespace
