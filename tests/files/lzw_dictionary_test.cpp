/*
 * Checks the LZW dictionary through its calls and its visible state: lzwInit obtains the tables,
 * lzwReset enters the 256 single bytes and three control codes, and lzwAdd and lzwFind then work
 * on that state. Strings lie one after another in a pool, so a successful add moves both nextCode
 * and fillPosition. Tests that add or find strings call lzwInit and then lzwReset first; the hash
 * needs only lzwInit.
 */
#include "files/lzw_dictionary.h"

#include "files_fixture.h"
#include "platform/rt.h"

namespace {

using LzwDictionaryTest = FilesTest;

TEST_F(LzwDictionaryTest, InitChecksTheWidthAndObtainsTablesOfTwoToTheWidth) {
  struct Case {
    std::int16_t maxBits;
    std::uint32_t poolSize;
    int result;
    std::uint16_t tableSize;
  };
  // Widths 9 and 13 pass while 8 and 14 do not. A pool size of 252 fails and 253 passes because
  // the 3 extra bytes make 256, one for each single-byte string. 0xFFFFFFFF must end as out of
  // memory (2), although adding 3 in 32 bits would wrap to 2 bytes.
  const Case cases[] = {
      {8, 100000, 1, 0}, {14, 100000, 1, 0},    {-1, 100000, 1, 0},     {9, 252, 1, 0},
      {9, 253, 0, 512},  {13, 100000, 0, 8192}, {13, 0xFFFFFFFF, 2, 0}, {13, 600000, 2, 0},
  };
  for (const Case& c : cases) {
    const std::size_t before = rt::memoryAvailable();
    EXPECT_EQ(lzwInit(c.maxBits, c.poolSize), c.result) << c.maxBits << " " << c.poolSize;
    EXPECT_EQ(dictionary.tableSize, c.tableSize);
    if (c.result == 0) {
      EXPECT_EQ(dictionary.hashMask, c.tableSize - 1);
      EXPECT_EQ(dictionary.poolCapacity, c.poolSize + 3);
      EXPECT_LE(rt::memoryAvailable() + c.poolSize + 3 + c.tableSize * 10u, before);
    } else {
      EXPECT_EQ(rt::memoryAvailable(), before);
    }
    lzwFree();
    EXPECT_EQ(rt::memoryAvailable(), before) << "lzwFree gives everything back";
  }
}

TEST_F(LzwDictionaryTest, InitReleasesEverythingWhenMemoryRunsOut) {
  // Even 170 KB, or 174,080 bytes, is less than the 100,003 + 8192 * 10 = 181,923 bytes needed.
  for (std::uint32_t kilobytes :
       {50u, 110u, 140u, 150u, 170u}) {  // fails at the pool, then later tables
    bootWith(pc::MachineConfig{.memoryKB = kilobytes});
    const std::size_t before = rt::memoryAvailable();
    EXPECT_EQ(lzwInit(13, 100000), 2) << kilobytes;
    EXPECT_EQ(rt::memoryAvailable(), before) << kilobytes;
    EXPECT_FALSE(lzwReady());
  }
}

TEST_F(LzwDictionaryTest, ResetLearnsTheByteValuesAndTheThreeControlCodes) {
  ASSERT_EQ(lzwInit(13, 100000), 0);
  lzwReset();
  EXPECT_EQ(dictionary.nextCode, firstFreeCode);
  EXPECT_EQ(dictionary.fillPosition, 256u);
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    ASSERT_EQ(lzwFind(&byte, 1), b);
    ASSERT_EQ(*lzwText(static_cast<std::uint16_t>(b)), b);
  }
  for (std::uint16_t code : {clearCode, growCode, endCode})
    EXPECT_EQ(dictionary.codeLength[code], 0);
  // The control codes have length 0 too, so an empty string must not be answered with one of them.
  EXPECT_EQ(lzwFind(nullptr, 0), kNoCode);
}

TEST_F(LzwDictionaryTest, HashAddsEvenBytesAndThirtyTwoTimesOddBytes) {
  ASSERT_EQ(lzwInit(13, 100000), 0);
  const std::uint8_t text[] = {1, 2, 3, 4, 0xFF, 0xFF};
  EXPECT_EQ(lzwHash(text, 0), 0);
  EXPECT_EQ(lzwHash(text, 2), 1 + 32 * 2);
  EXPECT_EQ(lzwHash(text, 4), 1 + 64 + 3 + 128);
  EXPECT_EQ(lzwHash(text, 6), (1 + 64 + 3 + 128 + 0xFF + 32 * 0xFF) & 8191);
  const Bytes wrapping(600, 0xFF);  // 300 * 255 * 33 wraps past 65,536
  // The sum 2,524,500 wraps to 34,132, which the mask cuts to 1364.
  EXPECT_EQ(lzwHash(wrapping.data(), 600), (300u * 255 * 33 % 65536) & 8191);
}

TEST_F(LzwDictionaryTest, FindReturnsTheNewestMatchOfTheSameLength) {
  ASSERT_EQ(lzwInit(13, 100000), 0);
  lzwReset();
  const std::uint8_t ab[] = {'A', 'B'};
  const std::uint8_t ba[] = {'B', 'A'};
  ASSERT_EQ(lzwAdd(ab, 2), 0);
  ASSERT_EQ(lzwAdd(ba, 2), 0);
  ASSERT_EQ(lzwAdd(ab, 2), 0);
  EXPECT_EQ(lzwFind(ab, 2), 261);
  EXPECT_EQ(lzwFind(ba, 2), 260);
  // Same hash sum, other bytes: 'A' + 32 * 'B' equals ('A' + 32) + 32 * ('B' - 1).
  const std::uint8_t twin[] = {'A' + 32, 'B' - 1};
  ASSERT_EQ(lzwHash(twin, 2), lzwHash(ab, 2));
  EXPECT_EQ(lzwFind(twin, 2), kNoCode);
  EXPECT_EQ(lzwFind(ab, 1), 'A');
}

TEST_F(LzwDictionaryTest, AddAnswersTableFullAndPoolFullWithoutChangingAnything) {
  ASSERT_EQ(lzwInit(9, 300), 0);  // 512 codes, 303 pool bytes
  lzwReset();
  const Bytes big(40, 7);
  ASSERT_EQ(lzwAdd(big.data(), 40), 0);  // 296 bytes used
  // 296 + 8 = 304 exceeds the 303 bytes; the single byte after it would fit at 297 and is still
  // refused.
  EXPECT_EQ(lzwAdd(big.data(), 8), 2);
  EXPECT_EQ(lzwAdd(big.data(), 1), 2) << "the pool stays full until the next reset";
  EXPECT_EQ(dictionary.nextCode, 260);
  EXPECT_EQ(dictionary.fillPosition, 296u);

  ASSERT_EQ(lzwInit(9, 100000), 0);
  lzwReset();
  const std::uint8_t pair[] = {1, 2};
  for (int code = firstFreeCode; code < 512; ++code) ASSERT_EQ(lzwAdd(pair, 2), 0);
  const std::uint32_t fill = dictionary.fillPosition;
  EXPECT_EQ(lzwAdd(pair, 2), 1);
  EXPECT_EQ(dictionary.nextCode, 512);
  EXPECT_EQ(dictionary.fillPosition, fill);
}

}  // namespace
