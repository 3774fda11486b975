// The LZW encoder: the longest known string is extended byte by byte; when the extension is
// unknown the code of the known string is written and the extension learned.
#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/lzw_dictionary.h"

namespace {

struct EncoderState {
  int width = kLzwMinBits;
  std::uint8_t buffer[kLzwStringMax] = {};  // the string being matched
  unsigned length = 0;
};

EncoderState encoder;

// Writes a code at the current width, preceded by one growCode for each bit it needs beyond it.
bool emit(std::uint16_t code) {
  while (code >= (1u << encoder.width)) {
    if (bitWrite(growCode, encoder.width) == 0) return false;
    ++encoder.width;
  }
  return bitWrite(code, encoder.width) != 0;
}

}  // namespace

int lzwEncode(ByteSource source) {
  if (!lzwReady()) return 2;
  lzwReset();
  encoder.width = kLzwMinBits;
  encoder.length = 0;
  if (!emit(clearCode)) return 2;

  // The code of the buffer's string and the buffer's unmasked hash sum, kept as the buffer grows.
  std::uint16_t code = kNoCode;
  std::uint16_t sum = 0;
  for (;;) {
    const int next = source();
    if (next < 0) break;
    const std::uint8_t byte = static_cast<std::uint8_t>(next);
    sum = static_cast<std::uint16_t>(sum + byte * lzwHashWeight(encoder.length));
    encoder.buffer[encoder.length++] = byte;
    if (encoder.length == 1) {
      code = byte;  // the one-byte strings are codes 0..255
      continue;
    }
    if (encoder.length < kLzwStringMax) {
      const std::uint16_t found = lzwFindHashed(encoder.buffer, encoder.length, sum, static_cast<std::uint16_t>(code + 1));
      if (found != kNoCode) {
        code = found;
        continue;
      }
    }
    // The buffer without its last byte is the string found one step ago.
    if (!emit(code)) return 2;
    if (lzwAddHashed(encoder.buffer, encoder.length, sum) != 0) {
      if (!emit(clearCode)) return 2;
      lzwReset();
      encoder.width = kLzwMinBits;
    }
    encoder.buffer[0] = byte;
    encoder.length = 1;
    sum = byte;
    code = byte;
  }
  if (encoder.length > 0 && !emit(code)) return 2;
  return emit(endCode) ? 0 : 2;
}
