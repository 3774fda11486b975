// The save and load commands, and the question before an unsaved picture is replaced. The file
// itself is read and written by files/picture_io.h, which the tools use as well.
#pragma once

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

// The load command's list of names: back to its start-up value (resetProgram does it for every
// record); whether it holds that value.
void fileListReset();
bool fileListAtStart();
