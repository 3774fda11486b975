#include "files/picture_io.h"

#include <string>

#include "files/bit_stream.h"
#include "files/picture_transfer.h"
#include "picture/picture.h"
#include "platform/rt.h"

namespace {

constexpr int kReadOnlyAttribute = 0x01;
constexpr int kDirectoryAttribute = 0x10;

// Opens the file again, without emptying it, writes the header over its first 66 bytes and commits
// the file, so that body and header are on the disk. Returns 1 when that succeeded; a failure has
// been reported.
int writeHeader(const char* path, const FileHeader& header, FailureReport report, void* context) {
  const int handle = rt::openWrite(path);
  if (handle < 0) {
    report(msgOpenFailure, context);
    return 0;
  }
  const int written = writeFileHeader(handle, header) == 0 && rt::commit(handle) == 0 ? 1 : 0;
  if (!written) report(msgWriteFailure, context);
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

int readPictureBody(int handle, const FileHeader& header, const char* path,
                    void (*decodeFailed)(int result)) {
  if (!hasLzwBody(header)) return readRowRecordBody(handle, header.linesDone);
  if (bitOpenRead(path) != 0) return 1;
  bitSeekRead(kBodyOffset);
  startTransfer(header.linesDone);
  const int result = decodePictureBody(storePictureByte,
                                       std::uint32_t(kRowBytes) * std::uint32_t(header.linesDone));
  if (result != 0 && decodeFailed) decodeFailed(result);
  bitCloseRead();
  return result;
}

int writePictureBody(FailureReport report, void* context) {
  if (bitSeekWrite(kBodyOffset) != 0) {
    report(msgSeekFailure, context);
    bitCloseWrite();
    return 0;
  }
  startTransfer(picture.linesDone);
  if (encodePictureBody(nextPictureByte) != 0) {
    report(msgWriteFailure, context);
    return 0;
  }
  return 1;
}

int savePictureFile(const char* path, FailureReport report, void* context) {
  const FileHeader header = makeFileHeader(picture);
  std::string temporaryName;
  if (!replaceable(path) || bitCreateTemporary(temporaryName) != 0) {
    report(msgOpenFailure, context);
    return 0;
  }
  const int bodyWritten = writePictureBody(report, context);
  const int headerWritten = writeHeader(temporaryName.c_str(), header, report, context);
  // The picture is in the file only when the file holds all of it: a file whose header could not
  // be written cannot be loaded again.
  if (bodyWritten && headerWritten && rt::rename(temporaryName.c_str(), path) == 0) return 1;
  if (bodyWritten && headerWritten) report(msgWriteFailure, context);
  rt::remove(temporaryName.c_str());
  return 0;
}
