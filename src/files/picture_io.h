// Reading and writing a whole picture file: the one path by which the load and save commands and
// the tools read a body into the picture's rows and write the picture to a file.
//
//   write:  savePictureFile(path): a new name, or a file neither read-only nor a directory;
//           bitCreateTemporary(temporary) -> writePictureBody() (bitSeekWrite(kBodyOffset),
//           encodePictureBody(nextPictureByte)) -> rt::openWrite(temporary),
//           writeFileHeader, rt::commit, rt::close; all written: rt::rename(temporary, path),
//           otherwise rt::remove(temporary)
//   read:   readFileHeader(handle, header) (picture_file.h), then
//           readPictureBody(handle, header, path) -> on 0, applyFileHeader(header, picture)
#pragma once

#include "files/picture_file.h"
#include "platform/cp865.h"

// Messages of the writing side (code page 865); the reading side's are in picture_file.h.
inline const char* const msgOpenFailure = "Feil under åpning av datafil"_cp;
inline const char* const msgSeekFailure = "Kunne ikke flytte filposisjon"_cp;
inline const char* const msgWriteFailure = "Feil under skriving til datafil"_cp;

// Where a failure is told, at the moment it happens, with the message the program shows for it
// (the save command shows each in its error box; a tool keeps the first).
using FailureReport = void (*)(const char* message, void* context);

// Reads the body by the header's version into the picture's rows from the file `path` names, open
// as `handle` (at the end of the header) for the RowRecord body; the LZW body is read through the
// bit reader, which opens the file once more. When the LZW decoder fails, decodeFailed (if given)
// is called with its result while the reader is still open. Returns 0 when the body was read
// without failure; the rows read before a failure stay written.
int readPictureBody(int handle, const FileHeader& header, const char* path,
                    void (*decodeFailed)(int result) = nullptr);

// Writes the picture's rows as the version-2 body through the bit writer, which bitCreate or
// bitCreateTemporary has just made, behind the header's place, and closes the writer. Returns 1
// when the whole body was written and closed; every failure has been reported.
int writePictureBody(FailureReport report, void* context);

// Writes the picture as a version-2 file under path, a DOS name in the current directory, whole
// or not at all: the file is written under a new name of its own, committed, and takes its real
// name only once body and header are on the disk, so that a failed save leaves an earlier file of
// that name as it was. Returns 1 when the picture is in the file; every failure has been reported
// (a name that is read-only or a directory cannot be replaced, and is reported as the open
// failure).
int savePictureFile(const char* path, FailureReport report, void* context);
