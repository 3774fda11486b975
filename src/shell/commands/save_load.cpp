#include "shell/commands/save_load.h"

#include <cstring>

#include "files/picture_io.h"
#include "forms/colour_scheme.h"
#include "forms/error_box.h"
#include "forms/fields.h"
#include "forms/line_editor.h"
#include "forms/selection_grid.h"
#include "picture/picture.h"
#include "platform/cp865.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/window.h"
#include "shell/status_screen.h"

namespace {

constexpr int kNameLength = 8;
constexpr int kMaxFiles = 50;
constexpr int kListEntrySize = 10;
constexpr int kYes = 'J';
constexpr int kNo = 'N';

// The names found by the load command's directory search.
struct FileList {
  char entries[kMaxFiles][kListEntrySize];
  int count;

  bool operator==(const FileList&) const = default;
};
FileList fileList;

// The file-name prompt with the overwrite question. Returns 1 when the save goes ahead.
int askFileName() {
  winOpen(10, 4, 35, 6, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr, " LAGRING "_cp,
          2);
  int goAhead = 0;
  for (;;) {
    conClear();
    conPrintf("%s", " Angi filnavn: "_cp);
    if (editText(picture.fileName, kNameLength, fieldAttribute(), 0, 0) == kKeyEsc) break;
    if (!rt::fileExists(pictureFilePath(picture.fileName).c_str())) {
      goAhead = 1;
      break;
    }
    winOpen(10, 7, 51, 9, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr,
            " VERIFISERING "_cp, 2);
    conPrintf("%s", " Filen eksisterer. Overskriv? (J/N) "_cp);
    const int answer = askYesNo(0, 0);
    winClose();
    if (answer == kYes) {
      goAhead = 1;
      break;
    }
    if (answer != kNo) break;
  }
  winClose();
  return goAhead;
}

// The name part of every picture file of the current directory, in the order the search gives.
void collectFileList() {
  fileList.count = 0;
  rt::FindBlock block;
  for (int found = rt::findFirst("*.TDP", rt::kOrdinaryFiles, block);
       found == 0 && fileList.count < kMaxFiles; found = rt::findNext(block)) {
    const std::string name = rt::splitPath(block.name).name;
    char* entry = fileList.entries[fileList.count++];
    std::strncpy(entry, name.c_str(), kListEntrySize - 1);
    entry[kListEntrySize - 1] = '\0';
    rt::upperCase(entry);
  }
}

// The LZW decoder's failure number at the cursor in the " HENTER " window, then one key press
// without the hotkeys. An extended key comes from the run-time read as 0 and then its scan code;
// both halves are taken, so that no scan code is left over for a later key read.
void showDecodeFailure(int result) {
  conPrintf("%d", result);
  if (rt::readKeyNoEcho() == 0) rt::readKeyNoEcho();
}

// Every failure of writing the file, in its error box.
void showWriteFailure(const char* message, void*) { errorBox(message); }

}  // namespace

std::string pictureFilePath(const char* fileName) {
  std::string path = rt::splitPath(fileName).name + ".TDP";
  rt::upperCase(path.data());
  return path;
}

void savePicture() {
  if (picture.linesDone == 0) {
    errorBox("Deler av bildet må først genereres"_cp);
    return;
  }
  if (!askFileName()) return;

  const std::string path = pictureFilePath(picture.fileName);
  winOpen(2, 5, 21, 7, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr, " LAGRER "_cp, 2);
  conPrintf(" %s", path.c_str());
  // The picture counts as saved only when the file holds all of it, so that the question before
  // the picture is replaced stays due after any failure.
  if (savePictureFile(path.c_str(), showWriteFailure, nullptr)) picture.unsaved = 0;
  winClose();
}

void loadPicture() {
  if (!offerSave()) return;
  collectFileList();
  if (fileList.count == 0) {
    errorBox("Ingen TDP-filer funnet"_cp);
    return;
  }
  int selected = 0;
  if (chooseItem(&fileList.entries[0][0], fileList.count, kListEntrySize, 4, 3, 76, 16,
                 colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr, fieldAttribute(),
                 " VELG FIL "_cp, "", &selected) == kKeyEsc ||
      selected < 0 || selected >= fileList.count)
    return;
  std::strcpy(picture.fileName, fileList.entries[selected]);

  const std::string path = pictureFilePath(picture.fileName);
  winOpen(2, 5, 21, 7, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr, " HENTER "_cp, 2);
  conPrintf(" %s", path.c_str());
  const int handle = rt::openRead(path.c_str());
  if (handle < 0) {
    errorBox(msgOpenFailure);
  } else {
    FileHeader header;
    if (const char* message = readFileHeader(handle, header)) {
      errorBox(message);
    } else if (readPictureBody(handle, header, path.c_str(), showDecodeFailure) == 0) {
      applyFileHeader(header, picture);
    } else {
      errorBox(msgReadFailure);
    }
    rt::close(handle);
  }
  winClose();
  showStatus();
}

void fileListReset() { fileList = FileList{}; }
bool fileListAtStart() { return fileList == FileList{}; }
