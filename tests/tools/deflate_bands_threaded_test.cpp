// The zlib stream compressed in bands: it inflates to the input with its check (zlib verifies the
// Adler-32), its bytes are the same on any number of threads, and a writer that fails stops it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/deflate_bands.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows of a picture-like input: runs of a few values, some noise, `size` bytes.
Bytes pictureLike(std::size_t size) {
  std::mt19937 random(26);
  Bytes bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    const auto value = static_cast<std::uint8_t>(random() % 16);
    const std::size_t run = random() % 40 + 1;
    for (std::size_t i = 0; i < run && bytes.size() < size; ++i)
      bytes.push_back(random() % 50 == 0 ? static_cast<std::uint8_t>(random()) : value);
  }
  return bytes;
}

// The stream of `input` in bands, appended in pieces of `piece` bytes.
Bytes compressed(const Bytes& input, std::size_t bandBytes, unsigned threads, std::size_t piece) {
  Bytes stream;
  tools::DeflateBands bands(1, bandBytes, threads, [&](const std::uint8_t* data, std::size_t size) {
    stream.insert(stream.end(), data, data + size);
    return true;
  });
  for (std::size_t at = 0; at < input.size(); at += piece)
    EXPECT_TRUE(bands.append(input.data() + at, std::min(piece, input.size() - at)));
  EXPECT_TRUE(bands.finish());
  return stream;
}

Bytes inflated(const Bytes& stream, std::size_t size) {
  Bytes out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())),
            Z_OK);
  out.resize(length);
  return out;
}

TEST(DeflateBandsThreaded, TheStreamInflatesToTheInputWithTheSameBytesOnAnyThreads) {
  struct Case {
    std::size_t size;
    std::size_t bandBytes;
    std::size_t piece;
  };
  const Case cases[] = {
      {0, 1000, 1},              // nothing: a stream of one final empty block
      {1, 1000, 1},              // less than a band
      {3000, 1000, 1000},        // whole bands only: the last one is empty
      {100000, 4096, 8193},      // pieces across bands, as a poster's rows
      {20000, 1, 333},           // a band a byte
      {1 << 20, 256 << 10, 777}  // four bands of the size PNG files use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + ", bands of " + std::to_string(c.bandBytes));
    const Bytes input = pictureLike(c.size);
    const Bytes one = compressed(input, c.bandBytes, 1, c.piece);
    EXPECT_EQ(inflated(one, input.size()), input);
    for (unsigned threads : {2u, 7u})
      EXPECT_EQ(compressed(input, c.bandBytes, threads, c.piece), one);
  }
}

TEST(DeflateBandsThreaded, AWriterThatFailsStopsTheStream) {
  const Bytes input = pictureLike(200000);
  for (unsigned threads : {1u, 4u}) {
    int writes = 0;
    tools::DeflateBands bands(1, 10000, threads,
                              [&](const std::uint8_t*, std::size_t) { return ++writes < 3; });
    bool going = true;
    for (std::size_t at = 0; at < input.size() && going; at += 1000)
      going = bands.append(input.data() + at, 1000);
    EXPECT_FALSE(going && bands.finish());
    EXPECT_FALSE(bands.finish());
    EXPECT_EQ(writes, 3);
  }
}

}  // namespace
