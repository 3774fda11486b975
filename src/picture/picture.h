// The one picture: its coordinate window, iteration limit, computed rows and bookkeeping, the
// defaults that clearPicture restores, the EGA default palette, and the work buffer for reading
// older picture files.
#pragma once

#include <cstdint>

inline constexpr int kPictureColumns = 640;
inline constexpr int kPictureRows = 350;
inline constexpr int kRowBytes = 320;  // two pixels a byte, even pixel in the high nibble
inline constexpr unsigned kPackedRowBufferSize = 65347;

struct PictureRow {
  std::uint8_t bytes[kRowBytes];
};

struct Picture {
  double xMin;
  double xMax;
  double yMin;
  double yMax;
  std::int16_t maxIter;
  std::int16_t linesDone;          // 0..350 rows computed, from the top
  PictureRow* rows[kPictureRows];  // allocated at start-up (allocatePictureRows)
  std::uint32_t timeUsed;          // clock ticks, 18.2 a second
  std::int16_t unsaved;            // 1 when rows were computed since the last save or question
  char fileName[10];               // up to 8 characters, zero-terminated

  bool operator==(const Picture&) const = default;
};

extern Picture picture;

// The 65347-byte work block for one stored row of an older picture file (allocated at start-up).
extern std::uint8_t* packedRowBuffer;

// Puts the picture and the work block back to their start-up values, giving the rows and the
// block back to the run-time library (resetProgram does it for every record); whether they hold
// them.
void pictureReset();
bool pictureAtStart();

// The EGA palette register values of colour indices 0..15.
extern const std::uint8_t defaultPalette[16];

// Obtains the 350 row blocks of 320 bytes through the run-time memory service. Returns 0, or 1
// when one allocation fails (the rows obtained so far stay obtained).
int allocatePictureRows();

// Obtains packedRowBuffer. Returns 0, or 1 when the allocation fails.
int allocatePackedRowBuffer();

// Restores the defaults: empty fileName, every row byte 0, the default window and maxIter,
// linesDone, unsaved and timeUsed 0.
void clearPicture();

// The colour index of pixel x of a row.
inline int pixelColour(const PictureRow& row, int x) {
  const std::uint8_t b = row.bytes[x / 2];
  return (x % 2 == 0) ? (b >> 4) : (b & 0x0F);
}
