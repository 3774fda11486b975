// The LZW decoder on arbitrary streams, with the program's dictionary or with a small one whose
// table and pool fill quickly. Whatever the input, it must end without touching memory outside
// its tables, its buffer or the sink, and deliver no more than the sink takes.
#include <cstdint>
#include <cstdlib>

#include "files/bit_stream.h"
#include "files/lzw.h"
#include "fuzz_setup.h"

namespace {

constexpr std::size_t kSinkCapacity = 350 * 320;

struct Sink {
  static inline std::uint8_t bytes[kSinkCapacity];
  static inline std::size_t count = 0;
  static int take(std::uint8_t byte) {
    if (count >= kSinkCapacity) return -1;
    bytes[count++] = byte;
    return 0;
  }
};

// The dictionary the last input was decoded with; lzwInit runs only when the next input wants the
// other one (each stream starts with clearCode, which resets the dictionary anyway).
struct Dictionary {
  std::int16_t maxBits = 0;
  std::uint32_t poolSize = 0;
};
Dictionary current;

void decodeWith(std::int16_t maxBits, std::uint32_t poolSize) {
  if (current.maxBits != maxBits || current.poolSize != poolSize) {
    if (lzwInit(maxBits, poolSize) != 0) std::abort();
    current = {maxBits, poolSize};
  }
  if (bitOpenRead("FUZZ.LZW") != 0 || bitSeekRead(0) != 0) std::abort();
  Sink::count = 0;
  const int result = lzwDecode(Sink::take);
  bitCloseRead();
  if (result < 0 || result > 2 || Sink::count > kSinkCapacity) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzBootOnce();
  fuzzPutFile("FUZZ.LZW", data, size);
  // The last byte chooses the dictionary: an even one the program's, an odd one the small one.
  // (The stream's first bytes must be clearCode; its last ones rarely matter.)
  if (size > 0 && (data[size - 1] & 1) != 0) decodeWith(9, 300);
  else decodeWith(13, 100000);
  return 0;
}
