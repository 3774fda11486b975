// The LZW encoder: the longest known string is extended byte by byte; when the extension is
// unknown the code of the known string is written and the extension learned.
#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/lzw_dictionary.h"

namespace {

// Extensions the encoder has found or learned since the last reset, by (code, next byte) in a
// direct-mapped table. Below 512 bytes every string is in the dictionary at most once, so a
// remembered extension is exactly the code lzwFind would return; on a miss the hash chain is
// walked. This keeps long runs of one byte cheap: the hash weights all zero bytes alike, so every
// string of zeros lands in one chain that would otherwise be walked for each byte of a run.
struct Extension {
  std::uint16_t prefix = kNoCode;
  std::uint16_t code = kNoCode;
  std::uint8_t byte = 0;

  bool operator==(const Extension&) const = default;
};

inline constexpr unsigned kExtensionSlots = 8192;

struct EncoderState {
  int width = kLzwMinBits;
  std::uint8_t buffer[kLzwStringMax] = {};  // the string being matched
  unsigned length = 0;
  Extension extensions[kExtensionSlots] = {};

  bool operator==(const EncoderState&) const = default;
};

EncoderState encoder;

Extension& extensionSlot(std::uint16_t prefix, std::uint8_t byte) {
  return encoder.extensions[(prefix * 31u + byte * 0x9E5u) % kExtensionSlots];
}

void forgetExtensions() {
  for (Extension& e : encoder.extensions) e.prefix = kNoCode;
}

// The dictionary's empty state, at the start and after every clearCode.
void restart() {
  lzwReset();
  forgetExtensions();
  encoder.width = kLzwMinBits;
}

// The code of the buffer, which is the string of `prefix` followed by `byte`, or kNoCode.
std::uint16_t findExtension(std::uint16_t prefix, std::uint8_t byte, std::uint16_t sum) {
  Extension& slot = extensionSlot(prefix, byte);
  if (slot.prefix == prefix && slot.byte == byte) return slot.code;
  // The extension is learned after its prefix, so only newer codes can hold it.
  const std::uint16_t code =
      lzwFindHashed(encoder.buffer, encoder.length, sum, static_cast<std::uint16_t>(prefix + 1));
  if (code != kNoCode) slot = Extension{prefix, code, byte};
  return code;
}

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
  restart();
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
      const std::uint16_t found = findExtension(code, byte, sum);
      if (found != kNoCode) {
        code = found;
        continue;
      }
    }
    // The buffer without its last byte is the string found one step ago.
    if (!emit(code)) return 2;
    const std::uint16_t learned = dictionary.nextCode;
    if (lzwAddHashed(encoder.buffer, encoder.length, sum) == 0) {
      if (encoder.length < kLzwStringMax)
        extensionSlot(code, byte) = Extension{code, learned, byte};
    } else {
      if (!emit(clearCode)) return 2;
      restart();
    }
    encoder.buffer[0] = byte;
    encoder.length = 1;
    sum = byte;
    code = byte;
  }
  if (encoder.length > 0 && !emit(code)) return 2;
  return emit(endCode) ? 0 : 2;
}

void encoderReset() { encoder = EncoderState{}; }
bool encoderAtStart() { return encoder == EncoderState{}; }
