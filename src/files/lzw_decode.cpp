// The LZW decoder: each code's string goes to the sink, and the previous code's string extended by
// the first byte of the current one is learned, one step behind the encoder. Every code is checked
// against what the encoder can write before it is used, so no input reads or writes outside the
// tables or the working buffer.
#include <cstring>

#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/lzw_dictionary.h"

namespace {

struct DecoderState {
  int width = kLzwMinBits;
  std::uint16_t previous = kNoCode;         // kNoCode until the first clearCode
  std::uint8_t buffer[kLzwStringMax] = {};  // the string being learned
  unsigned length = 0;

  bool operator==(const DecoderState&) const = default;
};

DecoderState decoder;

// Reads one code of the current width; false when the stream ended, even part-way through a code.
bool readCode(std::uint16_t& code) { return bitRead(code, decoder.width) == decoder.width; }

// Hands a code's string to the sink: 0, or 2 when the sink refused a byte.
int deliver(ByteSink sink, std::uint16_t code) {
  const std::uint8_t* text = lzwText(code);
  const unsigned n = dictionary.codeLength[code];
  for (unsigned i = 0; i < n; ++i)
    if (sink(text[i]) != 0) return 2;
  return 0;
}

}  // namespace

int lzwDecode(ByteSink sink) {
  if (!lzwReady()) return 1;
  decoder.width = kLzwMinBits;
  decoder.previous = kNoCode;
  decoder.length = 0;
  for (;;) {
    std::uint16_t code = 0;
    if (!readCode(code)) return 1;
    if (code == endCode) return 0;

    if (code == growCode) {
      if (decoder.width >= dictionary.maxBits) return 1;
      ++decoder.width;
      continue;
    }

    if (code == clearCode) {
      lzwReset();
      decoder.width = kLzwMinBits;
      if (!readCode(code)) return 1;
      if (code == endCode) return 0;  // an empty stream
      if (code > 0xFF) return 1;
      decoder.previous = code;
      if (deliver(sink, code) != 0) return 2;
      continue;
    }

    if (decoder.previous == kNoCode || code > dictionary.nextCode) return 1;
    const unsigned previousLength = dictionary.codeLength[decoder.previous];
    if (previousLength >= kLzwStringMax) return 1;
    std::memcpy(decoder.buffer, lzwText(decoder.previous), previousLength);
    decoder.length = previousLength;

    if (code < dictionary.nextCode) {
      decoder.previous = code;
      if (deliver(sink, code) != 0) return 2;
      decoder.buffer[decoder.length++] = lzwText(code)[0];
      lzwAdd(decoder.buffer, decoder.length);
    } else {
      // The string the encoder learned in the same step: the previous string and its first byte.
      decoder.buffer[decoder.length++] = decoder.buffer[0];
      decoder.previous = code;
      if (lzwAdd(decoder.buffer, decoder.length) != 0) return 1;
      if (deliver(sink, static_cast<std::uint16_t>(dictionary.nextCode - 1)) != 0) return 2;
    }
  }
}

void decoderReset() { decoder = DecoderState{}; }
bool decoderAtStart() { return decoder == DecoderState{}; }
