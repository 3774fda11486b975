/*
 * Feeds picture rows to the encoder and takes them from the decoder, one byte per call. Both
 * directions advance the single shared transferProgress, so startTransfer must run before each
 * transfer and two cannot overlap.
 */
#include "files/picture_transfer.h"

#include "picture/picture.h"
#include "screen/console.h"

TransferProgress transferProgress = {};

void transferProgressReset() { transferProgress = TransferProgress{}; }
bool transferProgressAtStart() { return transferProgress == TransferProgress{}; }

namespace {

// Every 4,096 bytes: the percentage moved so far at the cursor (" %07"), then the cursor back
// over it, so that the next figure replaces it.
void showProgress() {
  if (transferProgress.counter % 4096 != 0) return;
  // The division cannot meet a zero total, since a byte moves only when lines is above 0. With 350
  // rows the first figure is 4096 * 100 / 112000 = 3, shown as " %03".
  conPrintf(" %%%2.2d", static_cast<int>(static_cast<std::int32_t>(transferProgress.counter) * 100 /
                                         transferProgress.total));
  conGoto(conWhereX() - 4, conWhereY());
}

void advanceTransfer() {
  if (++transferProgress.column == kRowBytes) {
    transferProgress.column = 0;
    ++transferProgress.row;
  }
  ++transferProgress.counter;
  showProgress();
}

}  // namespace

void startTransfer(std::int16_t lines) {
  // Widened before multiplying: 350 rows make 112000 bytes, too many for 16 bits.
  transferProgress = {0, 0, std::int32_t(kRowBytes) * lines, 0, lines};
}

int nextPictureByte() {
  if (transferProgress.row >= transferProgress.lines) return -1;
  const int byte = picture.rows[transferProgress.row]->bytes[transferProgress.column];
  advanceTransfer();
  return byte;
}

int storePictureByte(std::uint8_t byte) {
  if (transferProgress.row >= transferProgress.lines) return -1;
  picture.rows[transferProgress.row]->bytes[transferProgress.column] = byte;
  advanceTransfer();
  return 0;
}
