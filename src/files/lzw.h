// The LZW codec of the picture files: compresses a byte stream into variable-width codes written
// through the bit writer, and expands such codes read through the bit reader.
//
// Codes start 9 bits wide and widen one bit at a time on an explicit growCode in the stream, up
// to maxBits. The dictionary (lzw_dictionary.h) is shared by both directions; its tables are
// obtained once by lzwInit through the run-time memory service and counted against the memory
// budget, so encoding and decoding allocate nothing.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t clearCode = 256;      // empty the dictionary, back to 9 bits
inline constexpr std::uint16_t growCode = 257;       // the codes that follow are one bit wider
inline constexpr std::uint16_t endCode = 258;        // end of the data
inline constexpr std::uint16_t firstFreeCode = 259;  // the first learned string

inline constexpr int kLzwMinBits = 9;
inline constexpr int kLzwMaxBits = 13;
inline constexpr unsigned kLzwStringMax = 512;  // longest string; size of the working buffers

// The next input byte (0..255), or -1 when the input has ended (any negative value ends it).
using ByteSource = int (*)();
// Takes one decoded byte: 0 when it is accepted, -1 when it is refused.
using ByteSink = int (*)(std::uint8_t byte);

// Obtains the tables for codes of up to maxBits bits and a string pool of poolSize + 3 bytes.
// Returns 0; 1 when maxBits is outside 9..13 or the pool could not even hold the 256 byte values
// (nothing is obtained then); 2 when memory runs out (everything obtained is released again).
// Tables of an earlier call are released first.
int lzwInit(std::int16_t maxBits, std::uint32_t poolSize);

// Releases the tables; safe when some or all were never obtained.
void lzwFree();

// Compresses the source's bytes: clearCode, the codes, endCode, each through bitWrite. The bit
// writer must be created and positioned; closing it is the caller's. An empty source gives
// clearCode and endCode alone. Returns 0, or 2 when a code could not be written (or lzwInit has
// not succeeded).
int lzwEncode(ByteSource source);

// Expands a stream read through bitRead into the sink until endCode. The bit reader must be open
// and positioned; closing it is the caller's. Returns 0 when endCode was read; 1 when the stream
// ended, could not be read or is not one the encoder writes (a code cut short, a width beyond
// maxBits, a code above the next free one, a missing or non-byte code after clearCode, a data code
// before the first clearCode, a string longer than the working buffer); 2 when the sink refused a
// byte. The bytes the sink took before a failure stay where it put them.
int lzwDecode(ByteSink sink);

// --- start-up value ------------------------------------------------------------------------------

// Puts the module's records back to their start-up values (resetProgram does it for every record);
// whether they hold them.
// The decoder's and the encoder's working state (the dictionary has its own reset).
void decoderReset();
bool decoderAtStart();
void encoderReset();
bool encoderAtStart();
