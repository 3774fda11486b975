// Bit-stream file input and output: codes of 1 to 16 bits moved between the LZW codec and a file
// through an 8,192-byte buffer in each direction.
//
// Bits run most significant first; the writer groups them in 16-bit words stored high byte first,
// and a stream that ends with 8 or fewer bits of its last word used stores that word's high byte
// alone. Unused low bits of the last byte are 0. The reader takes the bytes back in 16-bit words
// (a lone last byte as an 8-bit word), which gives the same bits.
//
// There is one reader and one writer, each with its own DOS handle and state, independent of each
// other and of any other handle open on the same file. Order of use:
//   writer: bitCreate or bitCreateTemporary, bitSeekWrite, bitWrite ..., bitCloseWrite
//   reader: bitOpenRead, bitSeekRead, bitRead ..., bitCloseRead
// The operations that stand for a DOS call return 0 or the DOS error number.
#pragma once

#include <cstdint>
#include <string>

inline constexpr unsigned kBitBufferSize = 8192;

// --- reader --------------------------------------------------------------------------------------

// Opens an existing file for reading only; on success the reader starts empty.
std::int16_t bitOpenRead(const char* path);

// Positions the reader's file at a byte offset from its start; on success the reader starts empty,
// so the next bit comes from that offset.
std::int16_t bitSeekRead(std::uint32_t offset);

// Reads the next n (1..16) bits into value, right-aligned. Returns the number of bits obtained:
// n, fewer at the end of the file (the bits obtained right-aligned in value), 0 after a read error,
// at the end of the file, or for n outside 1..16.
std::int16_t bitRead(std::uint16_t& value, int n);

// Closes the reader's file.
void bitCloseRead();

// --- writer --------------------------------------------------------------------------------------

// Creates the file (emptying an existing one); on success the writer starts empty.
std::int16_t bitCreate(const char* path);

// Creates a new file of a unique name (its DOS name in `name`) in the current directory; on success
// the writer starts empty.
std::int16_t bitCreateTemporary(std::string& name);

// Positions the writer's file at a byte offset from its start; on success anything still waiting
// in the buffer or the current word is dropped.
std::int16_t bitSeekWrite(std::uint32_t offset);

// Appends the low n (1..16) bits of value (higher bits are ignored). Returns n, or 0 when the full
// buffer could not be written to the file (or n is outside 1..16).
std::int16_t bitWrite(std::uint16_t value, int n);

// Writes the buffered bytes to the file. Returns true on success; on failure the bytes stay.
bool bitFlush();

// Stores the pending bits, flushes and closes the file. Returns 0, or 1 when a flush or the close
// failed (a pending word that could not be stored is then lost).
std::int16_t bitCloseWrite();

// --- start-up value ------------------------------------------------------------------------------

// Puts the module's records back to their start-up values (resetProgram does it for every record);
// whether they hold them.
// The reader and the writer: an open handle is forgotten, not closed (a fresh machine has none).
void bitStreamReset();
bool bitStreamAtStart();
