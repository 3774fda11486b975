#include "files/save_load.h"

#include <cstring>

#include "files/bit_stream.h"
#include "files/picture_file.h"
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
constexpr int kReadOnlyAttribute = 0x01;
constexpr int kDirectoryAttribute = 0x10;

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

// Every 4,096 bytes: the percentage moved so far at the cursor (" %07"), then the cursor back
// over it, so that the next figure replaces it.
void showProgress() {
  if (transferProgress.counter % 4096 != 0) return;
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

// Waits for one key press without the hotkeys. An extended key comes from the run-time read as 0
// and then its scan code; both halves are taken, so that no scan code is left over for a later
// key read.
void waitForKeyPress() {
  if (rt::readKeyNoEcho() == 0) rt::readKeyNoEcho();
}

// Reads the body by the header's version into the picture's rows. Returns 0 when it was read
// without failure.
int readBody(int handle, const FileHeader& header, const char* path) {
  if (!hasLzwBody(header)) return readRowRecordBody(handle, header.linesDone);
  if (bitOpenRead(path) != 0) return 1;
  bitSeekRead(kBodyOffset);
  startTransfer(header.linesDone);
  const int result = decodePictureBody(storePictureByte,
                                       std::uint32_t(kRowBytes) * std::uint32_t(header.linesDone));
  if (result != 0) {
    conPrintf("%d", result);
    waitForKeyPress();
  }
  bitCloseRead();
  return result;
}

// Writes the body through the bit writer, which bitCreate has just made, behind the header's
// place. Returns 1 when the whole body was written and closed; every failure has been reported.
int writeBody() {
  if (bitSeekWrite(kBodyOffset) != 0) {
    errorBox("Kunne ikke flytte filposisjon"_cp);
    bitCloseWrite();
    return 0;
  }
  startTransfer(picture.linesDone);
  if (encodePictureBody(nextPictureByte) != 0) {
    errorBox("Feil under skriving til datafil"_cp);
    return 0;
  }
  return 1;
}

// Opens the file again, without emptying it, writes the header over its first 66 bytes and commits
// the file, so that body and header are on the disk. Returns 1 when that succeeded; a failure has
// been reported.
int writeHeader(const char* path, const FileHeader& header) {
  const int handle = rt::openWrite(path);
  if (handle < 0) {
    errorBox("Feil under åpning av datafil"_cp);
    return 0;
  }
  const int written = writeFileHeader(handle, header) == 0 && rt::commit(handle) == 0 ? 1 : 0;
  if (!written) errorBox("Feil under skriving til datafil"_cp);
  rt::close(handle);
  return written;
}

// Whether a save may put a file under this name: a new name, or an existing file that is neither
// read-only nor a directory. A name DOS refuses cannot be saved under.
bool replaceable(const char* path) {
  const int attributes = rt::fileAttributes(path);
  if (attributes == -1) return true;
  return attributes >= 0 && (attributes & (kReadOnlyAttribute | kDirectoryAttribute)) == 0;
}

}  // namespace

TransferProgress transferProgress = {};

void startTransfer(std::int16_t lines) {
  transferProgress = {0, 0, std::int32_t(kRowBytes) * lines, 0, lines};
}

std::string pictureFilePath(const char* fileName) {
  std::string path = rt::splitPath(fileName).name + ".TDP";
  rt::upperCase(path.data());
  return path;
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

void savePicture() {
  if (picture.linesDone == 0) {
    errorBox("Deler av bildet må først genereres"_cp);
    return;
  }
  if (!askFileName()) return;

  const FileHeader header = makeFileHeader(picture);
  const std::string path = pictureFilePath(picture.fileName);
  winOpen(2, 5, 21, 7, colourScheme.dialogTextAttr, colourScheme.dialogFrameAttr, " LAGRER "_cp, 2);
  conPrintf(" %s", path.c_str());

  // The picture goes to a new file of a name of its own and takes its real name only when body and
  // header are written and on the disk, so that a failed save leaves an earlier file of that name
  // as it was.
  std::string temporaryName;
  if (!replaceable(path.c_str()) || bitCreateTemporary(temporaryName) != 0) {
    errorBox("Feil under åpning av datafil"_cp);
    winClose();
    return;
  }
  const int bodyWritten = writeBody();
  const int headerWritten = writeHeader(temporaryName.c_str(), header);
  // The picture counts as saved only when the file holds all of it: a file whose header could not
  // be written cannot be loaded again, so the question before the picture is replaced stays due.
  if (bodyWritten && headerWritten && rt::rename(temporaryName.c_str(), path.c_str()) == 0) {
    picture.unsaved = 0;
  } else {
    if (bodyWritten && headerWritten) errorBox("Feil under skriving til datafil"_cp);
    rt::remove(temporaryName.c_str());
  }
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
    errorBox("Feil under åpning av datafil"_cp);
  } else {
    FileHeader header;
    if (const char* message = readFileHeader(handle, header)) {
      errorBox(message);
    } else if (readBody(handle, header, path.c_str()) == 0) {
      applyFileHeader(header, picture);
    } else {
      errorBox(msgReadFailure);
    }
    rt::close(handle);
  }
  winClose();
  showStatus();
}

void transferProgressReset() { transferProgress = TransferProgress{}; }
bool transferProgressAtStart() { return transferProgress == TransferProgress{}; }
void fileListReset() { fileList = FileList{}; }
bool fileListAtStart() { return fileList == FileList{}; }
