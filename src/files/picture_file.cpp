/*
 * Converts a picture's settings to and from a fixed little-endian header, and moves its pixel rows
 * through two body forms: an LZW stream and run-length packed rows. Saving builds a header,
 * encodes and writes it, then compresses the body; loading reads, decodes and checks the header
 * before it is applied to a picture. The header and the packed rows go through a caller's file
 * handle, while the LZW body uses the separate bit reader or writer, which the caller must have
 * opened and positioned. LZW decoding counts bytes in one shared record, so only one decode can
 * run at a time.
 */
#include "files/picture_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/bit_stream.h"
#include "platform/rt.h"

namespace {

// --- little-endian fields ----------------------------------------------------------------------

void putU16(std::uint8_t* at, std::uint16_t value) {
  // Shifts fix the byte order whatever the host's own: 0x1234 is stored as 34 12.
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value) {
  putU16(at, static_cast<std::uint16_t>(value));
  putU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

void putF64(std::uint8_t* at, double value) {
  // The bit pattern is stored unchanged, so a coordinate comes back exactly, without rounding.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  putU32(at, static_cast<std::uint32_t>(bits));
  putU32(at + 4, static_cast<std::uint32_t>(bits >> 32));
}

std::uint16_t getU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t getU32(const std::uint8_t* at) {
  // The high half is widened before the shift; left as a 16-bit value it would be promoted to int,
  // and a set top bit would overflow it.
  return getU16(at) | std::uint32_t{getU16(at + 2)} << 16;
}

double getF64(const std::uint8_t* at) {
  return std::bit_cast<double>(getU32(at) | std::uint64_t{getU32(at + 4)} << 32);
}

// Offsets of the fields in the file.
constexpr unsigned kPadAt = 21;
// Fields follow each other without alignment gaps (the first double is at 30, not a multiple of
// 8), so they are moved byte by byte rather than as a whole struct.
constexpr unsigned kVersionAt = 22;
constexpr unsigned kReservedAt = 24;
constexpr unsigned kTimeUsedAt = 26;
constexpr unsigned kXMinAt = 30;
constexpr unsigned kXMaxAt = 38;
constexpr unsigned kYMinAt = 46;
constexpr unsigned kYMaxAt = 54;
constexpr unsigned kMaxIterAt = 62;
constexpr unsigned kLinesDoneAt = 64;

// Zero is valid: a picture with no finished rows.
bool validLineCount(std::int16_t linesDone) { return linesDone >= 0 && linesDone <= kPictureRows; }

// --- counting the decoded bytes ----------------------------------------------------------------

struct BodyDelivery {
  ByteSink sink = nullptr;
  std::uint32_t delivered = 0;

  bool operator==(const BodyDelivery&) const = default;
};

// A ByteSink is a plain function pointer with no context argument, so the real sink and the count
// have to live outside countingSink.
BodyDelivery delivery;

int countingSink(std::uint8_t byte) {
  const int result = delivery.sink(byte);
  // A refused byte is not counted; the nonzero result makes lzwDecode stop with 2.
  if (result == 0) ++delivery.delivered;
  return result;
}

}  // namespace

// --- header --------------------------------------------------------------------------------------

FileHeader makeFileHeader(const Picture& source) {
  FileHeader header{};
  std::memcpy(header.fileSignature, kFileSignature, kSignatureSize);
  header.pad = 0;
  header.version = currentFormatVersion;
  header.reserved = 0;
  header.timeUsed = source.timeUsed;
  header.xMin = source.xMin;
  header.xMax = source.xMax;
  header.yMin = source.yMin;
  header.yMax = source.yMax;
  header.maxIter = source.maxIter;
  header.linesDone = source.linesDone;
  return header;
}

void encodeFileHeader(const FileHeader& header, std::uint8_t (&bytes)[kFileHeaderSize]) {
  std::memcpy(bytes, header.fileSignature, kSignatureSize);
  bytes[kPadAt] = header.pad;
  putU16(bytes + kVersionAt, static_cast<std::uint16_t>(header.version));
  putU16(bytes + kReservedAt, header.reserved);
  putU32(bytes + kTimeUsedAt, header.timeUsed);
  putF64(bytes + kXMinAt, header.xMin);
  putF64(bytes + kXMaxAt, header.xMax);
  putF64(bytes + kYMinAt, header.yMin);
  putF64(bytes + kYMaxAt, header.yMax);
  putU16(bytes + kMaxIterAt, static_cast<std::uint16_t>(header.maxIter));
  putU16(bytes + kLinesDoneAt, static_cast<std::uint16_t>(header.linesDone));
}

FileHeader decodeFileHeader(const std::uint8_t (&bytes)[kFileHeaderSize]) {
  FileHeader header{};
  std::memcpy(header.fileSignature, bytes, kSignatureSize);
  header.pad = bytes[kPadAt];
  header.version = static_cast<std::int16_t>(getU16(bytes + kVersionAt));
  header.reserved = getU16(bytes + kReservedAt);
  header.timeUsed = getU32(bytes + kTimeUsedAt);
  header.xMin = getF64(bytes + kXMinAt);
  header.xMax = getF64(bytes + kXMaxAt);
  header.yMin = getF64(bytes + kYMinAt);
  header.yMax = getF64(bytes + kYMaxAt);
  header.maxIter = static_cast<std::int16_t>(getU16(bytes + kMaxIterAt));
  // Stored values from 0x8000 up turn negative here, so FFFF becomes -1 and validLineCount refuses
  // it.
  header.linesDone = static_cast<std::int16_t>(getU16(bytes + kLinesDoneAt));
  return header;
}

const char* checkFileHeader(const FileHeader& header) {
  // The signature comes first, since the other fields mean nothing in a foreign file.
  if (std::memcmp(header.fileSignature, kFileSignature, kSignatureSize) != 0) return msgBadFormat;
  if (header.version > currentFormatVersion) return msgNewerVersion;
  // Nothing in the format bounds the line count; rows beyond the picture's 350 must never be
  // written.
  if (!validLineCount(header.linesDone)) return msgBadLineCount;
  return nullptr;
}

const char* readFileHeader(int handle, FileHeader& header) {
  std::uint8_t bytes[kFileHeaderSize] = {};
  const int count = rt::read(handle, bytes, kFileHeaderSize);
  if (count < 0) return msgReadFailure;
  if (count < static_cast<int>(kFileHeaderSize)) return msgBadFormat;
  // The caller's header is filled before the check, so it holds the refused values when a message
  // is returned; after a failed or short read it is untouched.
  header = decodeFileHeader(bytes);
  return checkFileHeader(header);
}

int writeFileHeader(int handle, const FileHeader& header) {
  std::uint8_t bytes[kFileHeaderSize];
  encodeFileHeader(header, bytes);
  return rt::write(handle, bytes, kFileHeaderSize) == static_cast<int>(kFileHeaderSize) ? 0 : 1;
}

// Checks nothing itself, so the header must have passed checkFileHeader first.
void applyFileHeader(const FileHeader& header, Picture& target) {
  target.xMin = header.xMin;
  target.xMax = header.xMax;
  target.yMin = header.yMin;
  target.yMax = header.yMax;
  target.maxIter = header.maxIter;
  target.linesDone = header.linesDone;
  target.timeUsed = header.timeUsed;
}

// --- version-2 body ------------------------------------------------------------------------------

int encodePictureBody(ByteSource source) {
  const int encoded = lzwEncode(source);
  // Closing also stores the last pending bits, so it runs even after a failed encode and its
  // result counts too.
  const int closed = bitCloseWrite();
  return (encoded != 0 || closed != 0) ? 1 : 0;
}

int decodePictureBody(ByteSink sink, std::uint32_t byteCount) {
  delivery = BodyDelivery{sink, 0};
  const int result = lzwDecode(countingSink);
  if (result != 0) return result;
  // Reaching endCode does not prove the size: a stream with too few or too many bytes also gives
  // 1, though the sink has already taken them.
  return delivery.delivered == byteCount ? 0 : 1;
}

// --- RowRecord body ------------------------------------------------------------------------------

std::uint32_t unpackRow(const std::uint8_t* data, std::uint16_t n, PictureRow& row) {
  // The count keeps growing past kRowBytes while the stores are clipped, so an overlong row shows
  // in the result without writing outside the row.
  std::uint32_t count = 0;
  unsigned i = 0;
  while (i < n) {
    const unsigned k = data[i++];
    // Up to 128, k literal bytes follow; above, the next byte is repeated k - 128 times. For
    // example 02 0A 0B 85 00 gives 0A 0B and five zeros, count 7.
    if (k <= 128) {
      // A literal run cut short by the end of the data yields only the bytes present.
      const unsigned copied = std::min(k, n - i);
      if (count < kRowBytes)
        std::memcpy(row.bytes + count, data + i,
                    std::min<std::uint32_t>(copied, kRowBytes - count));
      i += copied;
      count += copied;
    } else {
      // A repeat code in last place has no value byte and adds nothing.
      if (i < n) {
        const unsigned repeat = k - 128;
        if (count < kRowBytes)
          std::memset(row.bytes + count, data[i],
                      std::min<std::uint32_t>(repeat, kRowBytes - count));
        count += repeat;
      }
      ++i;
    }
  }
  return count;
}

int readRowRecordBody(int handle, std::int16_t linesDone) {
  if (!validLineCount(linesDone) || !packedRowBuffer) return 1;
  for (int r = 0; r < linesDone; ++r) {
    PictureRow* row = picture.rows[r];
    std::uint8_t length[2];
    if (!row || rt::read(handle, length, 2) != 2) return 1;
    const std::uint16_t n = getU16(length);
    // The length comes from the file and can reach 65535, so it is checked before the buffer is
    // filled.
    if (n > kPackedRowBufferSize) return 1;
    if (n > 0 && rt::read(handle, packedRowBuffer, n) != n) return 1;
    // A row must unpack to exactly kRowBytes; rows read before a failure stay in the picture.
    if (unpackRow(packedRowBuffer, n, *row) != kRowBytes) return 1;
  }
  return 0;
}

void deliveryReset() { delivery = BodyDelivery{}; }
bool deliveryAtStart() { return delivery == BodyDelivery{}; }
