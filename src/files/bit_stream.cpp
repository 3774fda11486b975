/*
 * Reads and writes files as streams of 1 to 16 bit values, highest bit first, through one reader
 * and one writer that are independent of each other. Each side moves bits through a 16-bit word
 * and that word through a byte buffer, so DOS is called only when a buffer runs empty or full, or
 * on a flush, seek or close. A stream must be opened or created first, and the writer must be
 * closed with bitCloseWrite, since only that stores a partly filled last word.
 */
#include "files/bit_stream.h"

#include "platform/dos.h"

namespace {

struct BitReaderState {
  bool open = false;
  std::uint16_t handle = 0;
  std::uint8_t buffer[kBitBufferSize] = {};
  std::uint16_t count = 0;     // bytes the last read delivered
  std::uint16_t position = 0;  // next unused byte of the buffer
  std::uint16_t word = 0;      // the word (or lone last byte) being taken apart
  std::uint8_t bitsLeft = 0;   // unread low bits of word, 0..16

  bool operator==(const BitReaderState&) const = default;
};

struct BitWriterState {
  bool open = false;
  std::uint16_t handle = 0;
  std::uint8_t buffer[kBitBufferSize] = {};
  std::uint16_t count = 0;  // bytes waiting in the buffer, 0..8192
  std::uint16_t word = 0;   // the word being filled, from bit 15 down
  std::uint8_t bitsFree =
      16;  // empty low bits of word; 16 = nothing pending, 0 = full but not stored

  bool operator==(const BitWriterState&) const = default;
};

BitReaderState reader;
BitWriterState writer;

// Forgets the buffered bytes and leftover bits, which belong to the old file position once a
// stream is opened, moved or closed.
void resetReader() {
  reader.count = 0;
  reader.position = 0;
  reader.word = 0;
  reader.bitsLeft = 0;
}

// Drops unwritten bytes and pending bits without storing them; the callers that need them must
// flush first.
void resetWriter() {
  writer.count = 0;
  writer.word = 0;
  writer.bitsFree = 16;
}

// Fetches the next word of the stream into reader.word: two bytes high byte first, or the one
// byte left at the end of the data. Returns 1 with a word, 0 at the end of the file, -1 after a
// read error.
int fetchWord() {
  if (reader.position >= reader.count) {
    reader.position = 0;
    reader.count = 0;
    const dos::Result result = dos::readFile(reader.handle, reader.buffer, kBitBufferSize);
    if (!result.ok()) return -1;
    reader.count = static_cast<std::uint16_t>(result.value);
    if (reader.count == 0) return 0;
  }
  // An odd number of bytes leaves a single one at the end, which is served as 8 bits so that no
  // invented low byte enters the stream.
  if (reader.count - reader.position >= 2) {
    reader.word = static_cast<std::uint16_t>(reader.buffer[reader.position] << 8 |
                                             reader.buffer[reader.position + 1]);
    reader.position += 2;
    reader.bitsLeft = 16;
  } else {
    reader.word = reader.buffer[reader.position];
    reader.position += 1;
    reader.bitsLeft = 8;
  }
  return 1;
}

// Moves the full current word to the end of the buffer, high byte first, writing the buffer out
// first when it is full. On failure the word stays pending, full.
bool storeWord() {
  // The count grows by two here, so it stays even and any room at all is room for both bytes.
  if (writer.count >= kBitBufferSize && !bitFlush()) return false;
  writer.buffer[writer.count++] = static_cast<std::uint8_t>(writer.word >> 8);
  writer.buffer[writer.count++] = static_cast<std::uint8_t>(writer.word);
  writer.word = 0;
  writer.bitsFree = 16;
  return true;
}

}  // namespace

// --- reader --------------------------------------------------------------------------------------

std::int16_t bitOpenRead(const char* path) {
  const dos::Result result = dos::openFile(path, 0);
  if (!result.ok()) return static_cast<std::int16_t>(result.error);
  // The old file is closed only after the new one has opened, so a failed open leaves the current
  // stream usable.
  if (reader.open) dos::closeFile(reader.handle);
  reader.open = true;
  reader.handle = static_cast<std::uint16_t>(result.value);
  resetReader();
  return 0;
}

std::int16_t bitSeekRead(std::uint32_t offset) {
  if (!reader.open) return static_cast<std::int16_t>(dos::kInvalidHandle);
  const dos::Result result = dos::seekFile(reader.handle, static_cast<std::int32_t>(offset), 0);
  if (!result.ok()) return static_cast<std::int16_t>(result.error);
  // The next read starts at the new byte offset with a fresh word. Because words are taken high
  // byte first, an odd offset works as well as an even one.
  resetReader();
  return 0;
}

// Collects n bits from as many words as needed and returns how many it got: n normally, fewer at
// the end of the file, and 0 for a bad n, a closed reader or a read error. The value is
// right-aligned in every case.
std::int16_t bitRead(std::uint16_t& value, int n) {
  value = 0;
  if (n < 1 || n > 16 || !reader.open) return 0;
  const std::uint32_t mask = (1u << n) - 1;
  std::uint32_t bits = 0;
  int obtained = 0;
  int needed = n;
  for (;;) {
    if (reader.bitsLeft == 0) {
      const int fetched = fetchWord();
      if (fetched < 0) return 0;
      if (fetched == 0) {
        // The bits so far were placed for a full value, so the unfilled low places are shifted
        // out. With n = 12 and only the byte ABh left, bits is AB0h and needed is 4, giving ABh
        // and a return of 8.
        value = static_cast<std::uint16_t>(bits >> needed);
        return static_cast<std::int16_t>(obtained);
      }
    }
    if (reader.bitsLeft >= needed) {
      reader.bitsLeft = static_cast<std::uint8_t>(reader.bitsLeft - needed);
      // The shift brings the wanted bits down to bit 0, and the mask removes bits of the word that
      // earlier reads already used.
      bits |= (std::uint32_t{reader.word} >> reader.bitsLeft) & mask;
      value = static_cast<std::uint16_t>(bits & mask);
      return static_cast<std::int16_t>(n);
    }
    needed -= reader.bitsLeft;
    // Takes all the remaining bits of the word as the upper part of the value, leaving needed
    // places below them for the next word.
    bits |= (std::uint32_t{reader.word} << needed) & mask;
    obtained += reader.bitsLeft;
    reader.bitsLeft = 0;
  }
}

void bitCloseRead() {
  if (reader.open) dos::closeFile(reader.handle);
  reader.open = false;
  resetReader();
}

// --- writer --------------------------------------------------------------------------------------

std::int16_t bitCreate(const char* path) {
  const dos::Result result = dos::createFile(path);
  if (!result.ok()) return static_cast<std::int16_t>(result.error);
  // As in bitOpenRead, the previous file is given up only once the new one exists. Closing it here
  // bypasses bitCloseWrite, so its buffered data is not written.
  if (writer.open) dos::closeFile(writer.handle);
  writer.open = true;
  writer.handle = static_cast<std::uint16_t>(result.value);
  resetWriter();
  return 0;
}

std::int16_t bitCreateTemporary(std::string& name) {
  const dos::Result result = dos::createTemporaryFile(name);
  if (!result.ok()) return static_cast<std::int16_t>(result.error);
  if (writer.open) dos::closeFile(writer.handle);
  writer.open = true;
  writer.handle = static_cast<std::uint16_t>(result.value);
  resetWriter();
  return 0;
}

std::int16_t bitSeekWrite(std::uint32_t offset) {
  if (!writer.open) return static_cast<std::int16_t>(dos::kInvalidHandle);
  const dos::Result result = dos::seekFile(writer.handle, static_cast<std::int32_t>(offset), 0);
  if (!result.ok()) return static_cast<std::int16_t>(result.error);
  // Anything not yet written is dropped. A bitFlush before the seek saves the buffered bytes, but
  // not the bits still pending in the word.
  resetWriter();
  return 0;
}

std::int16_t bitWrite(std::uint16_t value, int n) {
  if (n < 1 || n > 16) return 0;
  // Bits of value above the lowest n are ignored, so they cannot disturb bits already in the word.
  const std::uint32_t bits = value & ((1u << n) - 1);
  if (n <= writer.bitsFree) {
    writer.bitsFree = static_cast<std::uint8_t>(writer.bitsFree - n);
    writer.word = static_cast<std::uint16_t>(writer.word | bits << writer.bitsFree);
    if (writer.bitsFree > 0) return static_cast<std::int16_t>(n);
    return storeWord() ? static_cast<std::int16_t>(n) : 0;
  }
  // The value straddles two words. With 3 bits free and the 5 bits 10110, rest is 2: 101 completes
  // this word, and 10 goes to bits 15 and 14 of the next, leaving 14 free. If an earlier store
  // failed and bitsFree is 0, rest equals n, so the word gains nothing and its store is simply
  // tried again.
  const int rest = n - writer.bitsFree;
  writer.word = static_cast<std::uint16_t>(writer.word | bits >> rest);
  writer.bitsFree = 0;
  if (!storeWord()) return 0;
  // The cast cuts off the upper bits, which the previous word already holds.
  writer.word = static_cast<std::uint16_t>(bits << (16 - rest));
  writer.bitsFree = static_cast<std::uint8_t>(16 - rest);
  return static_cast<std::int16_t>(n);
}

// Writes out the buffered bytes only; a partly filled word stays pending. A short write, as on a
// full disk, counts as a failure and leaves the count unchanged.
bool bitFlush() {
  if (writer.count == 0) return true;  // a DOS write of 0 bytes would truncate the file instead
  if (!writer.open) return false;
  const dos::Result result = dos::writeFile(writer.handle, writer.buffer, writer.count);
  if (!result.ok() || result.value < writer.count) return false;
  writer.count = 0;
  return true;
}

// Stores the last bits padded with zeros, flushes and closes, returning 1 if any step failed or no
// file was open. The writer is reset even then, so a failed close cannot be repeated.
std::int16_t bitCloseWrite() {
  bool failed = false;
  if (writer.bitsFree < 16) {
    const bool room = writer.count < kBitBufferSize || bitFlush();
    if (!room) {
      failed = true;
    } else if (writer.bitsFree >= 8) {
      writer.buffer[writer.count++] = static_cast<std::uint8_t>(writer.word >> 8);
    } else {
      writer.buffer[writer.count++] = static_cast<std::uint8_t>(writer.word >> 8);
      writer.buffer[writer.count++] = static_cast<std::uint8_t>(writer.word);
    }
  }
  if (!bitFlush()) failed = true;
  if (!writer.open || !dos::closeFile(writer.handle).ok()) failed = true;
  writer.open = false;
  resetWriter();
  return failed ? 1 : 0;
}

// Overwrites the records without closing any file, so open streams have to be closed beforehand.
void bitStreamReset() {
  reader = BitReaderState{};
  writer = BitWriterState{};
}
// Handles and buffer contents are compared too, and closing leaves those behind, so closing alone
// need not make this true again.
bool bitStreamAtStart() { return reader == BitReaderState{} && writer == BitWriterState{}; }
