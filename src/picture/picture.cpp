/*
 * Owns the one picture record and the work buffer, whose memory comes from rt. clearPicture resets
 * the contents and keeps the blocks; pictureReset gives the blocks back too.
 */
#include "picture/picture.h"

#include <cstring>

#include "platform/rt.h"

Picture picture = {};
std::uint8_t* packedRowBuffer = nullptr;

const std::uint8_t defaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

constexpr double kDefaultXMin = -2.11;
constexpr double kDefaultXMax = 1.12;
constexpr double kDefaultYMin = -1.25;
constexpr double kDefaultYMax = 1.25;
constexpr std::int16_t kDefaultMaxIter = 320;

}  // namespace

void pictureReset() {
  // The rows go back before the assignment below, which nulls the only pointers to them.
  for (PictureRow* row : picture.rows) rt::release(row);
  rt::release(packedRowBuffer);
  picture = Picture{};
  packedRowBuffer = nullptr;
}
// One allocated row, or the default window set by clearPicture, already makes this false.
bool pictureAtStart() { return picture == Picture{} && packedRowBuffer == nullptr; }

int allocatePictureRows() {
  for (PictureRow*& row : picture.rows) {
    // Rows already held are kept, so a repeated call after a failure obtains just the missing
    // ones.
    if (row) continue;
    row = static_cast<PictureRow*>(rt::allocate(sizeof(PictureRow)));
    if (!row) return 1;
  }
  return 0;
}

int allocatePackedRowBuffer() {
  if (!packedRowBuffer)
    packedRowBuffer = static_cast<std::uint8_t*>(rt::allocate(kPackedRowBufferSize));
  return packedRowBuffer ? 0 : 1;
}

void clearPicture() {
  picture.fileName[0] = '\0';
  for (PictureRow* row : picture.rows)
    if (row) std::memset(row->bytes, 0, sizeof row->bytes);
  picture.xMin = kDefaultXMin;
  picture.xMax = kDefaultXMax;
  picture.yMin = kDefaultYMin;
  picture.yMax = kDefaultYMax;
  picture.maxIter = kDefaultMaxIter;
  picture.linesDone = 0;
  picture.unsaved = 0;
  picture.timeUsed = 0;
}
