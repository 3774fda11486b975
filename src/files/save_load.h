// The save and load commands, the question before an unsaved picture is replaced, and the byte
// source and sink that move the picture's rows through the LZW codec with a progress figure.
#pragma once

#include <cstdint>
#include <string>

void savePicture();
void loadPicture();
// The question before an unsaved picture is replaced. Returns 1 when the command that asks may go
// ahead: the picture was saved, N was answered, or nothing was unsaved; 0 when J was answered and
// no save completed, so the picture is still unsaved and must stay as it is.
int offerSave();

// The file name of a picture name: its name part (drive, directory and extension removed, leading
// blanks skipped), ".TDP" appended, upper case. "test" gives "TEST.TDP", "b:x.dat" gives "X.TDP".
std::string pictureFilePath(const char* fileName);

// The rows' bytes in order for the encoder, and their store for the decoder (see TransferProgress).
int nextPictureByte();
int storePictureByte(std::uint8_t byte);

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

// Puts the records back to their start-up values (resetProgram does it for every record); whether
// they hold them.
void transferProgressReset();
bool transferProgressAtStart();
// The load command's list of names.
void fileListReset();
bool fileListAtStart();

// Starts a transfer of `lines` rows from row 0.
void startTransfer(std::int16_t lines);
