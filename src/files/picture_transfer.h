// The byte source and sink that move the picture's rows through the LZW codec: rows 0 .. lines - 1
// in order, each row's 320 bytes as they stand in its PictureRow, with a progress figure (the
// percentage moved) written at the cursor every 4,096 bytes and the cursor put back over it.
#pragma once

#include <cstdint>

// Where a save or load stands: the row and column of the next byte, the bytes to move
// (320 × the header's linesDone) and the bytes moved so far.
struct TransferProgress {
  std::int16_t row;
  std::uint16_t column;
  std::int32_t total;
  std::uint32_t counter;
  std::int16_t lines;  // the header's linesDone

  bool operator==(const TransferProgress&) const = default;
};
extern TransferProgress transferProgress;

// Puts the record back to its start-up value (resetProgram does it for every record); whether it
// holds that value.
void transferProgressReset();
bool transferProgressAtStart();

// Starts a transfer of `lines` rows from row 0.
void startTransfer(std::int16_t lines);

// The rows' bytes in order for the encoder (-1 when all are delivered), and their store for the
// decoder (-1 when all `lines` rows are already full).
int nextPictureByte();
int storePictureByte(std::uint8_t byte);
