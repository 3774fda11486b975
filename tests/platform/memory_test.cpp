// The address space: segment arithmetic, wrap-around, the adapter window at A000h, block moves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {

// Starts each test on zeroed memory in text mode; a test that needs the planes sets mode 10h
// itself. The helper raw looks into the memory array directly, so it shows where a byte landed
// without the address logic under test.
class Memory : public ::testing::Test {
 protected:
  void SetUp() override { pc::boot({}); }
  static std::uint8_t raw(std::uint32_t linear) { return pc::machine().memory.bytes[linear]; }
};

TEST_F(Memory, SegmentAndOffsetAddressTheSameByteAnyWay) {
  // The segment counts in steps of 16 bytes: 12340h + 10h and 12350h + 0 are the same linear
  // address.
  pc::writeByte({0x1234, 0x0010}, 0x5A);
  EXPECT_EQ(pc::readByte({0x1235, 0x0000}), 0x5A);
  EXPECT_EQ(raw(0x12350), 0x5A);
}

TEST_F(Memory, WordsAreLittleEndianAndWrapWithinTheirSegment) {
  pc::writeWord({0x2000, 0x0100}, 0xBEEF);
  EXPECT_EQ(raw(0x20100), 0xEF);
  EXPECT_EQ(raw(0x20101), 0xBE);
  // The low byte goes to offset FFFFh and the high byte to offset 0 of the same segment, not to
  // 30000h, which is checked to be still 0.
  pc::writeWord({0x2000, 0xFFFF}, 0x1234);
  EXPECT_EQ(raw(0x2FFFF), 0x34);
  EXPECT_EQ(raw(0x20000), 0x12) << "the high byte wraps to offset 0 of the segment";
  EXPECT_EQ(raw(0x30000), 0x00);
  EXPECT_EQ(pc::readWord({0x2000, 0xFFFF}), 0x1234);
}

TEST_F(Memory, AddressesWrapAtOneMebibyte) {
  pc::writeByte({0xFFFF, 0x0015}, 0x77);  // FFFF0h + 15h = 100005h
  EXPECT_EQ(raw(0x00005), 0x77);
  EXPECT_EQ(pc::readByte({0x0000, 0x0005}), 0x77);
}

TEST_F(Memory, TheWindowAtA000ReachesThePlanesNotTheImage) {
  bios::setVideoMode(0x10);
  pc::writeByte({pc::kGraphicsSegment, 0x0005}, 0x3C);  // map mask 0Fh: every plane
  const pc::EgaAdapter& ega = pc::machine().ega;
  for (const auto& plane : ega.planes) EXPECT_EQ(plane[5], 0x3C);
  // The byte of the memory array under the window must stay 0: the write went to the planes alone.
  EXPECT_EQ(raw(0xA0005), 0x00);
  // The same window through another segment, up to its last byte.
  pc::writeByte({0x9FFF, 0x0015}, 0x81);
  // 9FFF0h + 15h is A0005h, offset 5 of the window. The linear address decides, not the segment
  // used.
  EXPECT_EQ(ega.planes[2][5], 0x81);
  pc::writeByte({0xAFFF, 0x000F}, 0x42);
  // AFFF0h + 0Fh is AFFFFh, the last byte of the window and so offset FFFFh in each plane.
  EXPECT_EQ(ega.planes[0][0xFFFF], 0x42);
  pc::writeByte({0xB000, 0x0000}, 0x99);
  EXPECT_EQ(raw(0xB0000), 0x99) << "B000h is ordinary memory again";
  EXPECT_EQ(pc::readByte({0xA000, 0x0005}), 0x81);
  EXPECT_EQ(ega.latches, (std::array<std::uint8_t, 4>{0x81, 0x81, 0x81, 0x81}))
      << "a read loads the latches";
}

TEST_F(Memory, BlockMovesGoThroughTheSamePathsAsSingleBytes) {
  const std::array<std::uint8_t, 6> data{1, 2, 3, 4, 5, 6};
  std::array<std::uint8_t, 6> back{};

  pc::copyToMemory({0x3000, 0x0010}, data.data(), data.size());  // plain memory
  EXPECT_EQ(raw(0x30010), 1);
  EXPECT_EQ(raw(0x30015), 6);
  pc::copyFromMemory({0x3001, 0x0000}, back.data(), back.size());
  EXPECT_EQ(back, data);

  // From offset FFFDh three bytes fit before the end of the segment; the fourth goes to offset 0,
  // at 40000h, and nothing to 50000h.
  pc::copyToMemory({0x4000, 0xFFFD}, data.data(), data.size());  // wraps within the segment
  EXPECT_EQ(raw(0x4FFFD), 1);
  EXPECT_EQ(raw(0x4FFFF), 3);
  EXPECT_EQ(raw(0x40000), 4);
  EXPECT_EQ(raw(0x50000), 0);
  back = {};
  pc::copyFromMemory({0x4000, 0xFFFD}, back.data(), back.size());
  EXPECT_EQ(back, data);

  bios::setVideoMode(0x10);
  // 9FFF0h + 0Dh is 9FFFDh, so bytes 1 to 3 land in ordinary memory and 4 to 6 at offsets 0 to 2
  // of the planes. The path has to be chosen byte by byte, not once for the block.
  pc::copyToMemory({0x9FFF, 0x000D}, data.data(), data.size());  // runs into the adapter window
  EXPECT_EQ(raw(0x9FFFD), 1);
  EXPECT_EQ(raw(0x9FFFF), 3);
  EXPECT_EQ(raw(0xA0000), 0);
  EXPECT_EQ(pc::machine().ega.planes[1][0], 4);
  EXPECT_EQ(pc::machine().ega.planes[3][2], 6);
  pc::outw(pc::kGraphicsIndexPort, 0x0304);  // read plane 3
  back = {};
  // The map mask let the write reach every plane, so plane 3 holds the last three bytes as well,
  // and the copy comes back whole across the border.
  pc::copyFromMemory({0x9FFF, 0x000D}, back.data(), back.size());
  EXPECT_EQ(back, data);

  // A length of 0 must write nothing, not even the first byte.
  pc::copyToMemory({0x5000, 0}, data.data(), 0);
  EXPECT_EQ(raw(0x50000), 0);
}

}  // namespace
