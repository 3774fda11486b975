/*
 * Checks the bit writer and bit reader against exact file bytes and against each other. Codes of 1
 * to 16 bits are packed most significant bit first into 16-bit words, which gather in a buffer of
 * kBitBufferSize bytes before they go to the file. Several tests stop right at a full buffer,
 * where the order of flushing, pending bits and closing matters. Writer and reader each keep one
 * open stream, so a test closes the writer before it reads the file back.
 */
#include <random>

#include "files/bit_stream.h"
#include "files_fixture.h"

namespace {

using BitStreamTest = FilesTest;

// Writes the codes into a new file and closes it; returns the file's bytes.
Bytes writeCodes(const std::vector<WidthCode>& codes) {
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(bitCreate("BITS.DAT"), 0);
  for (const WidthCode& c : codes) EXPECT_EQ(bitWrite(c.code, c.width), c.width);
  EXPECT_EQ(bitCloseWrite(), 0);
  return FilesTest::readFile("BITS.DAT");
}

TEST_F(BitStreamTest, WriterStoresWordsHighByteFirstAndALoneLastByte) {
  struct Case {
    const char* what;
    std::vector<WidthCode> codes;
    Bytes bytes;
  };
  // In the first case 100000000 and 000010001 join to 80h, 04h and the bits 01, padded to 40h. A
  // last word holding 8 bits or fewer is stored as one byte; the ninth bit brings in the second.
  const Case cases[] = {
      {"18 bits: a word and one byte", {{256, 9}, {17, 9}}, {0x80, 0x04, 0x40}},
      {"9 bits: both bytes of the word", {{258, 9}}, {0x81, 0x00}},
      {"8 bits: the high byte alone", {{0xA5, 8}}, {0xA5}},
      {"16 bits: one whole word", {{0xBEEF, 16}}, {0xBE, 0xEF}},
      {"nothing written: empty file", {}, {}},
      {"bits above the width are ignored", {{0xFFFF, 4}, {0, 4}}, {0xF0}},
  };
  for (const Case& c : cases) EXPECT_EQ(writeCodes(c.codes), c.bytes) << c.what;
}

TEST_F(BitStreamTest, ReaderGivesRightAlignedBitsUpToTheEndOfTheFile) {
  writeFile("BITS.DAT", {0x80, 0x04});
  ASSERT_EQ(bitOpenRead("BITS.DAT"), 0);
  ASSERT_EQ(bitSeekRead(0), 0);
  std::uint16_t value = 0xFFFF;
  EXPECT_EQ(bitRead(value, 9), 9);
  EXPECT_EQ(value, 256);
  // The result is the number of bits delivered, so a short count, then 0, marks the end of the
  // file.
  EXPECT_EQ(bitRead(value, 9), 7);
  EXPECT_EQ(value, 4);  // the 7 bits 0000100
  EXPECT_EQ(bitRead(value, 9), 0);
  EXPECT_EQ(bitRead(value, 1), 0);
  bitCloseRead();
}

TEST_F(BitStreamTest, ReaderStartsAtTheSeekOffsetAndRefusesBadWidths) {
  writeFile("BITS.DAT", {0x11, 0x22, 0x33, 0xC0});
  ASSERT_EQ(bitOpenRead("BITS.DAT"), 0);
  std::uint16_t value = 0;
  EXPECT_EQ(bitRead(value, 16), 16);
  EXPECT_EQ(value, 0x1122);
  ASSERT_EQ(bitSeekRead(3), 0);  // the lone last byte becomes an 8-bit word
  // The top two bits of C0h are 11b, which is 3.
  EXPECT_EQ(bitRead(value, 2), 2);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(bitRead(value, 0), 0);
  EXPECT_EQ(bitRead(value, 17), 0);
  bitCloseRead();
  EXPECT_NE(bitOpenRead("MISSING.DAT"), 0);
}

TEST_F(BitStreamTest, RandomCodesOfEveryWidthComeBackAcrossManyBuffers) {
  // A fixed seed gives the same codes on each run.
  std::mt19937 random(5);
  std::vector<WidthCode> codes;
  for (int i = 0; i < 40000; ++i) {
    const int width = 1 + static_cast<int>(random() % 16);
    // Masked to the width, since the writer drops higher bits and the comparison below would then
    // fail.
    codes.push_back({static_cast<std::uint16_t>(random() & ((1u << width) - 1)), width});
  }
  const Bytes bytes = writeCodes(codes);
  EXPECT_EQ(bytes, packCodes(codes));
  // Widths average 8.5 bits, so 40000 codes make about 42500 bytes, enough to refill the buffer
  // several times.
  ASSERT_GT(bytes.size(), 3 * kBitBufferSize);

  ASSERT_EQ(bitOpenRead("BITS.DAT"), 0);
  ASSERT_EQ(bitSeekRead(0), 0);
  for (const WidthCode& c : codes) {
    std::uint16_t value = 0;
    ASSERT_EQ(bitRead(value, c.width), c.width);
    ASSERT_EQ(value, c.code);
  }
  bitCloseRead();
}

TEST_F(BitStreamTest, AFullBufferIsWrittenOnlyWhenTheNextWordArrives) {
  ASSERT_EQ(bitCreate("BITS.DAT"), 0);
  // 4096 words of two bytes fill the buffer exactly, yet nothing has reached the file.
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bitWrite(static_cast<std::uint16_t>(i), 16), 16);
  EXPECT_EQ(fileSize("BITS.DAT"), 0u);
  ASSERT_EQ(bitWrite(0xABCD, 16), 16);
  EXPECT_EQ(fileSize("BITS.DAT"), kBitBufferSize);
  ASSERT_EQ(bitCloseWrite(), 0);
  const Bytes bytes = readFile("BITS.DAT");
  ASSERT_EQ(bytes.size(), kBitBufferSize + 2);
  // The last word of the first buffer is 4095, or 0FFFh, stored high byte first.
  EXPECT_EQ(bytes[kBitBufferSize - 2], 0x0F);
  EXPECT_EQ(bytes[kBitBufferSize - 1], 0xFF);
  EXPECT_EQ(bytes[kBitBufferSize], 0xAB);
}

TEST_F(BitStreamTest, ClosingWithAFullBufferWritesItBeforeThePendingBits) {
  ASSERT_EQ(bitCreate("BITS.DAT"), 0);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(bitWrite(0x0101, 16), 16);
  ASSERT_EQ(bitWrite(0x5, 3), 3);
  ASSERT_EQ(bitCloseWrite(), 0);
  const Bytes bytes = readFile("BITS.DAT");
  ASSERT_EQ(bytes.size(), kBitBufferSize + 1);
  // The pending bits 101 are padded with zeros to 10100000.
  EXPECT_EQ(bytes.back(), 0xA0);
}

TEST_F(BitStreamTest, SeekingTheWriterDropsWhatWaitsAndWritesAtTheOffset) {
  // Filled with 55h so that any old byte surviving bitCreate would show among the expected zeros.
  writeFile("BITS.DAT", Bytes(70, 0x55));
  ASSERT_EQ(bitCreate("BITS.DAT"), 0);  // empties the file
  ASSERT_EQ(bitWrite(0x1234, 16), 16);
  ASSERT_EQ(bitWrite(0x7, 3), 3);
  // Drops both the whole word and the three loose bits; the 66 bytes before the offset then read
  // as zero.
  ASSERT_EQ(bitSeekWrite(66), 0);
  ASSERT_EQ(bitWrite(0xA5, 8), 8);
  ASSERT_EQ(bitCloseWrite(), 0);
  Bytes expected(66, 0);
  expected.push_back(0xA5);
  EXPECT_EQ(readFile("BITS.DAT"), expected);
}

TEST_F(BitStreamTest, AWriterWithoutFileFailsOnceItsBufferIsFull) {
  // Without a file these writes still succeed, as they only fill the buffer; the next word forces
  // a flush, which fails.
  for (unsigned i = 0; i < kBitBufferSize / 2; ++i) ASSERT_EQ(bitWrite(1, 16), 16);
  EXPECT_EQ(bitWrite(1, 16), 0);
  EXPECT_FALSE(bitFlush());
  EXPECT_NE(bitCloseWrite(), 0);
  EXPECT_NE(bitSeekWrite(0), 0);
  EXPECT_NE(bitCreate("BAD NAME.DAT"), 0);
}

}  // namespace
