// The dictionary's tables and its operations: obtaining and releasing the tables, emptying the
// dictionary, learning a string, hashing and finding one.
#include <cstring>
#include <limits>

#include "files/lzw.h"
#include "files/lzw_dictionary.h"
#include "platform/rt.h"

StringDictionary dictionary;

void dictionaryReset() { lzwFree(); }
bool dictionaryAtStart() { return dictionary == StringDictionary{}; }

namespace {

std::uint16_t hashSum(const std::uint8_t* text, unsigned n) {
  std::uint16_t sum = 0;
  for (unsigned i = 0; i < n; ++i)
    sum = static_cast<std::uint16_t>(sum + text[i] * lzwHashWeight(i));
  return sum;
}

template <typename T>
T* obtain(std::size_t count) {
  return static_cast<T*>(rt::allocate(count * sizeof(T)));
}

}  // namespace

int lzwAddHashed(const std::uint8_t* text, unsigned n, std::uint16_t sum) {
  StringDictionary& d = dictionary;
  if (d.nextCode >= d.tableSize) return 1;
  if (d.poolFull || std::uint64_t{d.fillPosition} + n > d.poolCapacity) {
    d.poolFull = true;
    return 2;
  }
  const std::uint16_t code = d.nextCode;
  d.codeLength[code] = static_cast<std::uint16_t>(n);
  d.codeText[code] = d.fillPosition;
  if (n > 0) std::memcpy(d.stringPool + d.fillPosition, text, n);
  d.fillPosition += n;
  const std::uint16_t h = sum & d.hashMask;
  d.hashNext[code] = d.hashHead[h];
  d.hashHead[h] = code;
  d.nextCode = static_cast<std::uint16_t>(code + 1);
  return 0;
}

int lzwInit(std::int16_t maxBits, std::uint32_t poolSize) {
  if (maxBits < kLzwMinBits || maxBits > kLzwMaxBits) return 1;
  // lzwReset stores the 256 byte values in the pool; a smaller pool could not hold them.
  if (std::uint64_t{poolSize} + 3 < 256) return 1;
  lzwFree();
  if (std::uint64_t{poolSize} + 3 > std::numeric_limits<std::uint32_t>::max()) return 2;
  StringDictionary& d = dictionary;
  d.maxBits = static_cast<std::uint16_t>(maxBits);
  d.tableSize = static_cast<std::uint16_t>(1u << maxBits);
  d.hashMask = static_cast<std::uint16_t>(d.tableSize - 1);
  d.poolCapacity = poolSize + 3;
  d.stringPool = obtain<std::uint8_t>(d.poolCapacity);
  if (d.stringPool) d.codeText = obtain<std::uint32_t>(d.tableSize);
  if (d.codeText) d.codeLength = obtain<std::uint16_t>(d.tableSize);
  if (d.codeLength) d.hashHead = obtain<std::uint16_t>(d.tableSize);
  if (d.hashHead) d.hashNext = obtain<std::uint16_t>(d.tableSize);
  if (!d.hashNext) {
    lzwFree();
    return 2;
  }
  return 0;
}

void lzwFree() {
  StringDictionary& d = dictionary;
  rt::release(d.stringPool);
  rt::release(d.codeText);
  rt::release(d.codeLength);
  rt::release(d.hashHead);
  rt::release(d.hashNext);
  d = StringDictionary{};
}

bool lzwReady() {
  const StringDictionary& d = dictionary;
  return d.stringPool && d.codeText && d.codeLength && d.hashHead && d.hashNext;
}

namespace {

// The dictionary just after a reset has learned the 256 byte values and the three control codes
// (no text): the same for every table size, since a byte's hash (the byte times the first weight)
// is below the smallest table's 512 entries. Worked out once, with lzwAddHashed's own rules, and
// copied in by each reset.
struct ResetImage {
  std::uint8_t pool[256];
  std::uint32_t text[firstFreeCode];
  std::uint16_t length[firstFreeCode];
  std::uint16_t next[firstFreeCode];
  std::uint16_t head[256];  // the hash heads 0..255; all others are kNoCode
};

const ResetImage& resetImage() {
  static const ResetImage image = [] {
    ResetImage r{};
    std::memset(r.head, 0xFF, sizeof r.head);
    for (unsigned code = 0; code < firstFreeCode; ++code) {
      const bool byte = code < 256;
      if (byte) r.pool[code] = static_cast<std::uint8_t>(code);
      r.text[code] = byte ? code : 256;
      r.length[code] = byte ? 1 : 0;
      const std::uint8_t value = static_cast<std::uint8_t>(code);
      const std::uint16_t h = byte ? hashSum(&value, 1) : hashSum(nullptr, 0);
      r.next[code] = r.head[h];
      r.head[h] = static_cast<std::uint16_t>(code);
    }
    return r;
  }();
  return image;
}

}  // namespace

void lzwReset() {
  StringDictionary& d = dictionary;
  static_assert(kNoCode == 0xFFFF);
  static const bool bytesHashBelow256 = lzwHashWeight(0) == 1;
  if (!bytesHashBelow256) {
    d.nextCode = 0;
    d.fillPosition = 0;
    d.poolFull = false;
    std::memset(d.hashHead, 0xFF, sizeof d.hashHead[0] * d.tableSize);
    for (unsigned b = 0; b < 256; ++b) {
      const std::uint8_t byte = static_cast<std::uint8_t>(b);
      lzwAddHashed(&byte, 1, byte);
    }
    for (int control = 0; control < 3; ++control) lzwAddHashed(nullptr, 0, 0);
    return;
  }
  const ResetImage& r = resetImage();
  std::memcpy(d.stringPool, r.pool, sizeof r.pool);
  std::memcpy(d.codeText, r.text, sizeof r.text);
  std::memcpy(d.codeLength, r.length, sizeof r.length);
  std::memcpy(d.hashNext, r.next, sizeof r.next);
  std::memcpy(d.hashHead, r.head, sizeof r.head);
  std::memset(d.hashHead + 256, 0xFF, sizeof d.hashHead[0] * (d.tableSize - 256u));
  d.nextCode = firstFreeCode;
  d.fillPosition = 256;
  d.poolFull = false;
}

int lzwAdd(const std::uint8_t* text, unsigned n) { return lzwAddHashed(text, n, hashSum(text, n)); }

std::uint16_t lzwHash(const std::uint8_t* text, unsigned n) {
  return hashSum(text, n) & dictionary.hashMask;
}

std::uint16_t lzwFind(const std::uint8_t* text, unsigned n) {
  return lzwFindHashed(text, n, hashSum(text, n), 0);
}

std::uint16_t lzwFindHashed(const std::uint8_t* text, unsigned n, std::uint16_t sum,
                            std::uint16_t oldest) {
  const StringDictionary& d = dictionary;
  if (n == 0) return kNoCode;
  const std::uint16_t* length = d.codeLength;
  const std::uint16_t* next = d.hashNext;
  const std::uint8_t* pool = d.stringPool;
  // A chain runs from the newest code to the oldest, so the walk ends at the first code below the
  // oldest one that can match.
  for (std::uint16_t code = d.hashHead[sum & d.hashMask]; code != kNoCode && code >= oldest;
       code = next[code]) {
    if (length[code] != n) continue;
    const std::uint8_t* candidate = pool + d.codeText[code];
    // The last bytes differ most often between strings of one chain, so they are compared first.
    if (candidate[n - 1] == text[n - 1] && std::memcmp(candidate, text, n - 1) == 0) return code;
  }
  return kNoCode;
}
