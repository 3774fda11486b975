#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

#include "files/lzw.h"
#include "files/lzw_dictionary.h"
#include "files_fixture.h"

namespace {

class LzwCodecTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(lzwInit(13, 100000), 0);
  }

  // Compresses the bytes into CODES.LZW and returns the file's bytes.
  static Bytes encode(const Bytes& input) {
    EXPECT_EQ(bitCreate("CODES.LZW"), 0);
    ByteFeed::start(input);
    EXPECT_EQ(lzwEncode(ByteFeed::next), 0);
    EXPECT_EQ(bitCloseWrite(), 0);
    return readFile("CODES.LZW");
  }

  // Expands a stream; the bytes delivered are left in ByteCollector::received.
  static int decode(const Bytes& stream,
                    std::size_t capacity = std::numeric_limits<std::size_t>::max()) {
    writeFile("CODES.LZW", stream);
    EXPECT_EQ(bitOpenRead("CODES.LZW"), 0);
    EXPECT_EQ(bitSeekRead(0), 0);
    ByteCollector::start(capacity);
    const int result = lzwDecode(ByteCollector::take);
    bitCloseRead();
    return result;
  }
};

// Codes at the widths the encoder gives them: 9 after clearCode, one more after each growCode,
// and growCodes put in front of a code too wide for the current width.
Bytes stream(const std::vector<std::uint16_t>& codes) {
  std::vector<WidthCode> out;
  int width = 9;
  for (std::uint16_t code : codes) {
    if (code != growCode && code != clearCode) {
      while (code >= (1u << width)) out.push_back({growCode, width++});
    }
    out.push_back({code, width});
    if (code == growCode) ++width;
    if (code == clearCode) width = 9;
  }
  return packCodes(out);
}

std::vector<std::uint16_t> codesOf(const std::vector<WidthCode>& parsed) {
  std::vector<std::uint16_t> codes;
  for (const WidthCode& c : parsed) codes.push_back(c.code);
  return codes;
}

// Codes first..last in order.
std::vector<std::uint16_t> run(std::uint16_t first, std::uint16_t last) {
  std::vector<std::uint16_t> codes;
  for (unsigned c = first; c <= last; ++c) codes.push_back(static_cast<std::uint16_t>(c));
  return codes;
}

std::vector<std::uint16_t> concat(std::initializer_list<std::vector<std::uint16_t>> parts) {
  std::vector<std::uint16_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes randomBytes(std::size_t count, unsigned distinct, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % distinct);
  return bytes;
}

// The encoder's steps written plainly over a map of strings, with the same table and pool limits:
// what the file must hold, code for code, whatever lookup structure the encoder uses.
std::vector<WidthCode> modelEncode(const Bytes& input, unsigned tableSize = 8192,
                                   std::size_t poolCapacity = 100003) {
  std::map<std::string, std::uint16_t> known;
  std::uint16_t nextCode = 0;
  std::size_t fill = 0;
  bool poolFull = false;
  int width = 9;
  std::vector<WidthCode> out;
  const auto reset = [&] {
    known.clear();
    for (int b = 0; b < 256; ++b)
      known[std::string(1, static_cast<char>(b))] = static_cast<std::uint16_t>(b);
    nextCode = firstFreeCode;
    fill = 256;
    poolFull = false;
    width = 9;
  };
  const auto learn = [&](const std::string& s) {
    if (nextCode >= tableSize) return false;
    if (poolFull || fill + s.size() > poolCapacity) return !(poolFull = true);
    known[s] = nextCode++;
    fill += s.size();
    return true;
  };
  const auto emit = [&](std::uint16_t code) {
    while (code >= (1u << width)) out.push_back({growCode, width++});
    out.push_back({code, width});
  };
  reset();
  emit(clearCode);
  std::string buffer;
  for (std::uint8_t byte : input) {
    buffer += static_cast<char>(byte);
    if (buffer.size() < kLzwStringMax && known.count(buffer)) continue;
    emit(known.at(buffer.substr(0, buffer.size() - 1)));
    if (!learn(buffer)) {
      emit(clearCode);
      reset();
    }
    buffer = std::string(1, static_cast<char>(byte));
  }
  if (!buffer.empty()) emit(known.at(buffer));
  emit(endCode);
  return out;
}

bool sameCodes(const std::vector<WidthCode>& a, const std::vector<WidthCode>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const WidthCode& x, const WidthCode& y) {
                      return x.code == y.code && x.width == y.width;
                    });
}

TEST_F(LzwCodecTest, EveryCodeIsTheOneTheEncodingStepsGive) {
  // Runs of zeros between short noise: all strings of zeros share one hash chain.
  Bytes runs;
  std::mt19937 random(8);
  while (runs.size() < 60000) {
    runs.insert(runs.end(), random() % 300, 0x00);
    for (int i = random() % 6; i > 0; --i)
      runs.push_back(static_cast<std::uint8_t>(random() % 16 * 0x11));
  }
  Bytes longRun(3000, 0x00);  // strings up to 512 bytes with a pool that has room for them
  const struct {
    const char* what;
    Bytes input;
    std::uint32_t poolSize;
  } cases[] = {
      {"rows of 11h, the pool fills", Bytes(350 * 320, 0x11), 100000},
      {"noise, the table fills", randomBytes(40000, 256, 9), 100000},
      {"few values, long strings", randomBytes(60000, 3, 10), 100000},
      {"runs of zeros", runs, 100000},
      {"512-byte strings", longRun, 300000},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(lzwInit(13, c.poolSize), 0);
    EXPECT_TRUE(sameCodes(parseCodes(encode(c.input)), modelEncode(c.input, 8192, c.poolSize + 3)))
        << c.what;
  }
}

TEST_F(LzwCodecTest, KnownInputsGiveTheirCodesAndBytesAndComeBack) {
  struct Case {
    const char* what;
    Bytes input;
    std::vector<std::uint16_t> codes;
    Bytes bytes;  // empty: not checked
  };
  const Case cases[] = {
      {"a row of 11h",
       Bytes(320, 0x11),
       concat({{clearCode, 0x11}, run(259, 281), {277, endCode}}),
       {0x80, 0x04, 0x60, 0x70, 0x48, 0x2C, 0x1A, 0x0F, 0x08, 0x84, 0xC2,
        0xA1, 0x70, 0xC8, 0x6C, 0x3A, 0x1F, 0x10, 0x88, 0xC4, 0xA2, 0x71,
        0x48, 0xAC, 0x5A, 0x2F, 0x18, 0x8C, 0xC5, 0x60, 0x40}},
      {"41h 41h 41h: the code learned in the same step",
       {0x41, 0x41, 0x41},
       {clearCode, 0x41, 259, endCode},
       {}},
      {"one byte", {0x00}, {clearCode, 0x00, endCode}, {}},
      {"no byte at all", {}, {clearCode, endCode}, {}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = encode(c.input);
    const auto parsed = parseCodes(bytes);
    EXPECT_EQ(codesOf(parsed), c.codes) << c.what;
    EXPECT_TRUE(
        std::all_of(parsed.begin(), parsed.end(), [](const WidthCode& w) { return w.width == 9; }));
    if (!c.bytes.empty()) {
      EXPECT_EQ(bytes, c.bytes) << c.what;
    }
    EXPECT_EQ(decode(bytes), 0) << c.what;
    EXPECT_EQ(ByteCollector::received, c.input) << c.what;
  }
}

TEST_F(LzwCodecTest, AFullPoolClearsTheDictionaryAfterCode703) {
  const Bytes input(350 * 320, 0x11);
  const Bytes bytes = encode(input);
  EXPECT_EQ(bytes.size(), 707u);
  const auto codes = parseCodes(bytes);
  ASSERT_EQ(codes.size(), 607u);
  // Strings grow by one byte a code, until the 447-byte one no longer fits the pool.
  const auto clear = std::find_if(codes.begin() + 1, codes.end(),
                                  [](const WidthCode& w) { return w.code == clearCode; });
  ASSERT_NE(clear, codes.end());
  EXPECT_EQ(clear[-1].code, 703);
  EXPECT_EQ(clear[-1].width, 10);
  EXPECT_EQ(clear->width, 10);
  EXPECT_EQ(clear[1].code, 0x11);
  EXPECT_EQ(clear[1].width, 9);
  EXPECT_EQ(codes.back().code, endCode);
  EXPECT_EQ(decode(bytes), 0);
  EXPECT_EQ(ByteCollector::received, input);
}

TEST_F(LzwCodecTest, ManyDistinctStringsFillTheTableAndWidenToThirteenBits) {
  const Bytes input = randomBytes(350 * 320, 256, 1);
  const Bytes bytes = encode(input);
  const auto codes = parseCodes(bytes);
  ASSERT_EQ(codes.back().code, endCode);

  // Each width from 9 to 13 is reached through one growCode written at the old width, right
  // before the first code that needs the new one.
  std::set<int> grownFrom;
  for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
    if (codes[i].code != growCode) continue;
    grownFrom.insert(codes[i].width);
    if (codes[i + 1].code != growCode) {
      EXPECT_GE(codes[i + 1].code, 1u << codes[i].width);
    }
  }
  EXPECT_EQ(grownFrom, (std::set<int>{9, 10, 11, 12}));
  const auto first512 = std::find_if(codes.begin(), codes.end(), [](const WidthCode& w) {
    return w.code >= 512 && w.code != growCode;
  });
  ASSERT_NE(first512, codes.begin());
  EXPECT_EQ(first512[-1].code, growCode);
  EXPECT_EQ(first512[-1].width, 9);
  EXPECT_EQ(first512->width, 10);

  // Random bytes give short strings: the table of 8,192 codes fills before the pool does.
  int tableFullClears = 0;
  for (std::size_t i = 1; i < codes.size(); ++i)
    if (codes[i].code == clearCode) {
      EXPECT_EQ(codes[i].width, 13);
      ++tableFullClears;
    }
  EXPECT_GE(tableFullClears, 2);

  EXPECT_EQ(decode(bytes), 0);
  EXPECT_EQ(ByteCollector::received, input);
}

TEST_F(LzwCodecTest, PicturesOfFewAndManyStringsComeBack) {
  Bytes bands(350 * 320);
  for (std::size_t i = 0; i < bands.size(); ++i)
    bands[i] = static_cast<std::uint8_t>(((i % 320) / 40) * 0x11);
  const Bytes inputs[] = {bands, randomBytes(350 * 320, 16, 2), randomBytes(50000, 3, 3)};
  for (const Bytes& input : inputs) {
    EXPECT_EQ(decode(encode(input)), 0);
    EXPECT_EQ(ByteCollector::received, input);
  }
}

TEST_F(LzwCodecTest, ACodeTwoBitsTooWideGetsTwoGrowCodes) {
  // Bytes whose neighbouring pairs never repeat: every step writes a byte code and learns a pair,
  // so code 1100 is learned while the width is still 9.
  std::mt19937 random(7);
  Bytes input = {0};
  std::set<std::pair<int, int>> pairs;
  while (input.size() < 843) {
    const int next = static_cast<int>(random() % 256);
    if (pairs.insert({input.back(), next}).second) input.push_back(static_cast<std::uint8_t>(next));
  }
  // Code 1100 is the pair (input[841], input[842]); repeat it and extend it.
  ASSERT_EQ(pairs.count({input[842], input[841]}), 0u);
  input.insert(input.end(), {input[841], input[842], 0xFF});

  const auto codes = parseCodes(encode(input));
  const auto at =
      std::find_if(codes.begin(), codes.end(), [](const WidthCode& w) { return w.code == 1100; });
  ASSERT_NE(at, codes.end());
  ASSERT_GE(at - codes.begin(), 2);
  EXPECT_EQ(at[-2].code, growCode);
  EXPECT_EQ(at[-2].width, 9);
  EXPECT_EQ(at[-1].code, growCode);
  EXPECT_EQ(at[-1].width, 10);
  EXPECT_EQ(at->width, 11);
  EXPECT_EQ(std::count_if(codes.begin(), at, [](const WidthCode& w) { return w.code == growCode; }),
            2);
}

TEST_F(LzwCodecTest, StreamsNoEncoderWritesEndWithAFailure) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> codes;
    int result;
    Bytes delivered;
  };
  const Case cases[] = {
      {"endCode after clearCode and one code", {clearCode, 'A', endCode}, 0, {'A'}},
      {"endCode right after clearCode", {clearCode, endCode}, 0, {}},
      {"a data code before any clearCode", {'A', endCode}, 1, {}},
      {"growCode beyond 13 bits",
       {clearCode, 'A', growCode, growCode, growCode, growCode, growCode, 'B', endCode},
       1,
       {'A'}},
      {"a code above nextCode", {clearCode, 'A', 260, endCode}, 1, {'A'}},
      {"a learned code after clearCode", {clearCode, 259, endCode}, 1, {}},
      {"clearCode after clearCode", {clearCode, clearCode, 'A', endCode}, 1, {}},
      {"growCode after clearCode", {clearCode, growCode, 'A', endCode}, 1, {}},
      {"nothing after clearCode", {clearCode}, 1, {}},
      {"no endCode, ending at a code boundary",
       {clearCode, 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
       1,
       {'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
      {"no endCode, ending inside a code", {clearCode, 'A', 'B'}, 1, {'A', 'B'}},
      {"a clearCode in the middle starts afresh",
       {clearCode, 'A', 'B', clearCode, 'C', 259, endCode},
       0,
       {'A', 'B', 'C', 'C', 'C'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(stream(c.codes)), c.result) << c.what;
    EXPECT_EQ(ByteCollector::received, c.delivered) << c.what;
  }
}

TEST_F(LzwCodecTest, AStringThatNoLongerFitsThePoolIsAFailure) {
  // Codes 259, 260, ... each one byte longer than the last; the one of 447 bytes (704) finds the
  // pool full, where an encoder would have written clearCode.
  EXPECT_EQ(decode(stream(concat({{clearCode, 'A'}, run(259, 704), {endCode}}))), 1);
  EXPECT_EQ(ByteCollector::received.size(), 1 + (2 + 446) * 445 / 2u);
  EXPECT_EQ(decode(stream(concat({{clearCode, 'A'}, run(259, 703), {endCode}}))), 0);
}

TEST_F(LzwCodecTest, APreviousStringThatFillsTheBufferIsAFailure) {
  ASSERT_EQ(lzwInit(13, 300000), 0);  // room for strings up to 512 bytes
  // Code 769 is the string of 512 A's; nothing can be learned from it.
  EXPECT_EQ(decode(stream(concat({{clearCode, 'A'}, run(259, 769), {'A', endCode}}))), 1);
  EXPECT_EQ(ByteCollector::received.size(), 1 + (2 + 512) * 511 / 2u);
  EXPECT_EQ(decode(stream(concat({{clearCode, 'A'}, run(259, 769), {endCode}}))), 0);
}

TEST_F(LzwCodecTest, ACutStreamIsAFailureWhereverItIsCut) {
  const Bytes input = randomBytes(3000, 4, 4);
  const Bytes whole = encode(input);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_EQ(decode(cut), 1) << "cut to " << size << " bytes";
    ASSERT_LE(ByteCollector::received.size(), input.size());
    ASSERT_TRUE(
        std::equal(ByteCollector::received.begin(), ByteCollector::received.end(), input.begin()));
  }
}

TEST_F(LzwCodecTest, ASinkThatRefusesEndsDecodingAtOnce) {
  const Bytes input = randomBytes(5000, 8, 5);
  const Bytes bytes = encode(input);
  EXPECT_EQ(decode(bytes, 1234), 2);
  EXPECT_EQ(ByteCollector::received, Bytes(input.begin(), input.begin() + 1234));
  EXPECT_EQ(decode(bytes, 0), 2);
}

TEST_F(LzwCodecTest, WritingFailuresAndMissingTablesAreReported) {
  // A writer without a file fails once its buffer of 8,192 bytes is full.
  const Bytes noise = randomBytes(20000, 256, 6);
  ByteFeed::start(noise);
  EXPECT_EQ(lzwEncode(ByteFeed::next), 2);
  bitCloseWrite();

  lzwFree();
  const Bytes one = {1};
  ByteFeed::start(one);
  EXPECT_EQ(lzwEncode(ByteFeed::next), 2);
  EXPECT_EQ(decode(stream({clearCode, 'A', endCode})), 1);
}

}  // namespace
