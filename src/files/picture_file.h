// The picture file: a 66-byte header, then the body. Version 2, the only one written, stores the
// rows as one LZW stream in a bit stream; versions below 2 store each row as a length-prefixed
// run-length RowRecord and are read only. All integers are little-endian, the coordinates
// binary64.
//
// The whole file is read and written through files/picture_io.h.
#pragma once

#include <cstdint>

#include "files/lzw.h"
#include "picture/picture.h"
#include "platform/cp865.h"

inline constexpr std::int16_t currentFormatVersion = 2;
inline constexpr unsigned kFileHeaderSize = 66;
inline constexpr std::uint32_t kBodyOffset = kFileHeaderSize;
inline constexpr unsigned kSignatureSize = 21;

// "Datafil, TROLLDYP", CR, LF, 1Ah and the terminating 00h: 21 bytes.
inline constexpr char kFileSignature[kSignatureSize] = "Datafil, TROLLDYP\r\n\x1a";

// The header as one record, its fields in file order (the file layout itself is packed and is
// produced by encodeFileHeader, not by this record's memory layout).
struct FileHeader {
  char fileSignature[kSignatureSize];
  std::uint8_t pad;        // 0 when written; never read
  std::int16_t version;    // currentFormatVersion when written
  std::uint16_t reserved;  // 0 when written; never read
  std::uint32_t timeUsed;
  double xMin;
  double xMax;
  double yMin;
  double yMax;
  std::int16_t maxIter;
  std::int16_t linesDone;  // rows stored in the body
};

// Messages the load checks answer with (code page 865), shown by the load command's error box.
inline const char* const msgBadFormat = "Ulovlig filformat"_cp;
inline const char* const msgNewerVersion = "Filen er laget av et nyere program."_cp;
inline const char* const msgBadLineCount = "Ulovlig antall linjer i datafil"_cp;
inline const char* const msgReadFailure = "Feil under lesing fra datafil"_cp;

// --- header --------------------------------------------------------------------------------------

// The header a save writes: signature, pad 0, version 2, reserved 0 and the picture's fields.
FileHeader makeFileHeader(const Picture& source);

// The header's 66 bytes, and back. decodeFileHeader takes every field as stored.
void encodeFileHeader(const FileHeader& header, std::uint8_t (&bytes)[kFileHeaderSize]);
FileHeader decodeFileHeader(const std::uint8_t (&bytes)[kFileHeaderSize]);

// The load checks, in order: the whole signature (msgBadFormat), a version above 2
// (msgNewerVersion), a linesDone outside 0..350 (msgBadLineCount). nullptr when the header is good.
const char* checkFileHeader(const FileHeader& header);

// Reads the 66 header bytes from offset 0 of a file opened with rt::openRead, with one read, and
// checks them. nullptr when the header is good; msgReadFailure when the read failed; msgBadFormat
// when the file holds fewer than 66 bytes; otherwise checkFileHeader's answer.
const char* readFileHeader(int handle, FileHeader& header);

// Writes the 66 header bytes at the position of a file opened with rt::openWrite (offset 0 when
// just opened). Returns 0, or 1 when fewer than 66 bytes were written.
int writeFileHeader(int handle, const FileHeader& header);

// Version 2 selects the LZW body; every version below it the RowRecord body.
inline bool hasLzwBody(const FileHeader& header) { return header.version == currentFormatVersion; }

// After a body was read without failure: the window, maxIter, linesDone and timeUsed from the
// header. Nothing else of the picture changes.
void applyFileHeader(const FileHeader& header, Picture& target);

// --- version-2 body ------------------------------------------------------------------------------

// Compresses the source's bytes through the bit writer (created and positioned at kBodyOffset by
// the caller), then closes the writer. Returns 0, or 1 when writing or closing failed; the writer
// is closed in every case.
int encodePictureBody(ByteSource source);

// Expands the body through the bit reader (opened and positioned at kBodyOffset by the caller)
// into the sink, which must receive exactly byteCount bytes. Returns lzwDecode's result (0; 1 the
// stream ended, could not be read or is malformed; 2 the sink refused a byte), and 1 as well when
// the stream ended with endCode before byteCount bytes arrived, since rows would then be left
// that the header counts as stored. Closing the reader is the caller's.
int decodePictureBody(ByteSink sink, std::uint32_t byteCount);

// --- RowRecord body ------------------------------------------------------------------------------

// Unpacks one RowRecord's n packed bytes into a row and returns the number of bytes they unpack
// to; the record is good only when that is exactly kRowBytes. Bytes beyond kRowBytes are counted
// but never written.
std::uint32_t unpackRow(const std::uint8_t* data, std::uint16_t n, PictureRow& row);

// Reads linesDone RowRecords from the current position of a file opened with rt::openRead into
// picture rows 0.. through packedRowBuffer, stopping at the first failure. Returns 0, or 1 on a
// read failure: a short read, a record longer than packedRowBuffer, a record that does not unpack
// to exactly kRowBytes, or a linesDone outside 0..350. Rows read before a failure stay written.
int readRowRecordBody(int handle, std::int16_t linesDone);

// --- start-up value ------------------------------------------------------------------------------

// Puts the module's records back to their start-up values (resetProgram does it for every record);
// whether they hold them.
// The count of the bytes a body delivered.
void deliveryReset();
bool deliveryAtStart();
