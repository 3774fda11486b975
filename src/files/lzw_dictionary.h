// The LZW string dictionary: codes numbered in the order their strings were learned, each
// string's bytes stored whole in one pool, strings found through hash chains. One instance,
// shared by the encoder and the decoder, which never run at the same time.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kNoCode = 0xFFFF;

struct StringDictionary {
  std::uint16_t maxBits = 0;
  std::uint16_t tableSize = 0;          // 2 to the power maxBits; codes run 0..tableSize-1
  std::uint16_t hashMask = 0;           // tableSize - 1
  std::uint16_t nextCode = 0;           // the code the next learned string receives
  std::uint16_t* codeLength = nullptr;  // per code: its string's length (0 for the control codes)
  std::uint32_t* codeText = nullptr;    // per code: offset of its string in stringPool
  std::uint16_t* hashHead = nullptr;    // per hash value: the newest code with it, or kNoCode
  std::uint16_t* hashNext = nullptr;  // per code: the next older code of the same hash, or kNoCode
  std::uint8_t* stringPool = nullptr;
  std::uint32_t poolCapacity = 0;  // poolSize + 3 bytes
  std::uint32_t fillPosition = 0;  // where the next string's bytes go
  bool poolFull = false;           // a string was refused for want of room: refuse all until reset

  bool operator==(const StringDictionary&) const = default;
};

extern StringDictionary dictionary;

// Puts the record back to its start-up value, giving its tables back (lzwFree; resetProgram does it
// for every record); whether it holds that value.
void dictionaryReset();
bool dictionaryAtStart();

// True when lzwInit has obtained every table.
bool lzwReady();

// Empties the dictionary and learns the 256 one-byte strings (codes 0..255) and the three empty
// strings of the control codes (256..258); nextCode is then 259.
void lzwReset();

// Learns a string of n bytes as code nextCode. Returns 0; 1 when the table is full; 2 when the
// pool cannot take n more bytes (it then stays full until the next lzwReset).
int lzwAdd(const std::uint8_t* text, unsigned n);

// lzwAdd for a string whose unmasked 16-bit hash sum the caller already holds.
int lzwAddHashed(const std::uint8_t* text, unsigned n, std::uint16_t hashSum);

// The hash of a string: the 16-bit sum of the bytes at even positions plus 32 times the bytes at
// odd positions, masked with hashMask.
std::uint16_t lzwHash(const std::uint8_t* text, unsigned n);

// The newest code whose string is these n bytes, or kNoCode (always for n = 0).
std::uint16_t lzwFind(const std::uint8_t* text, unsigned n);

// lzwFind for a string whose unmasked 16-bit hash sum the caller already holds, looking only at
// codes from `oldest` on (0: all). Chains hold newer codes first, so this ends the walk early; the
// encoder passes one above the code of the string without its last byte, since a string is always
// learned after its prefix.
std::uint16_t lzwFindHashed(const std::uint8_t* text, unsigned n, std::uint16_t hashSum,
                            std::uint16_t oldest);

// The weight of byte i in the hash sum: 1 at even positions, 32 at odd ones.
inline std::uint16_t lzwHashWeight(unsigned i) { return (i & 1) ? 32 : 1; }

// The string of a code learned since the last lzwReset.
inline const std::uint8_t* lzwText(std::uint16_t code) {
  return dictionary.stringPool + dictionary.codeText[code];
}
