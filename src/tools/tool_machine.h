// The virtual PC under the tools: a machine booted for the tool alone, with the picture's memory
// obtained as the program's start-up obtains it, so that the program's own file code (header,
// LZW body, RowRecord body, bit stream) reads and writes the picture files.
//
// The program's files are DOS files on the machine's drive, which is a folder in memory here: a
// host file to read is put on it under a DOS name, and a picture the program's writer has written
// there is written to its host path whole or not at all (host::writeWhole). The DOS never sees the
// host's folders, and the process's current directory is never changed.
#pragma once

#include <string>

#include "files/picture_file.h"

namespace tools {

// Boots the tool's machine with the picture's rows, the packed row buffer and the LZW tables
// obtained as at the program's start-up, and the picture cleared. Later calls on that machine only
// set the threads (reading and writing a picture file boot the machine when the current one is not
// the tools'); a machine booted meanwhile by anyone else is replaced.
void bootToolMachine(unsigned threads);

// What reading a picture file found.
struct PictureFileReport {
  bool headerRead = false;  // 66 bytes with the signature were read (other checks may fail)
  FileHeader header{};
  const char* error = nullptr;  // the program's own message (code page 865), nullptr when valid
};

// Reads a picture file at a host path into `picture` as the load command does: the header's checks,
// then the body by the header's version; only when both succeed does the picture take the header's
// fields. A file that cannot be opened at all throws ToolFailure (exit code 1).
PictureFileReport readPictureFile(const std::string& path);

// Writes `picture` as a version-2 file at a host path, byte for byte as the save command writes
// it. The file takes the name only when it is complete; throws ToolFailure on failure.
void writePictureFile(const std::string& path);

}  // namespace tools
