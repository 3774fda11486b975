// Host files written whole or not at all, the one way every output file of the house is written
// (the tools' outputs, the frontends' snapshots, dumps and screenshots, the printout sheets): the
// bytes go to a temporary file in the target's folder, listed as in flight (temporary_files.h), are
// flushed to the disk (fsync), and only then does the file take its name (rename), after which the
// folder is flushed too. So a failed write (a full disk, a size limit, an error, the process ended
// meanwhile) leaves an earlier file of that name as it was and no temporary file behind.
//
// A replaced file's permissions carry over to its successor; a new file gets those of any new
// file (0666 less the umask). A target that exists and is not a regular file (a device such as
// /dev/stdout, a pipe, a symbolic link) cannot be replaced that way; it is written in place, as an
// ordinary open would.
//
// The virtual DOS's own replacing of a file (a temporary file, then a rename over the old one) is
// made of the same steps: giveName() below.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "host/folder.h"
#include "host/temporary_files.h"

namespace host {

enum class Existing {
  Replace,  // an existing file of the name is replaced
  Keep,     // an existing entry of the name is left alone and the write fails (EEXIST)
};

class WholeFile {
 public:
  // Starts the file `path` (relative to `folder`, or absolute; the folder stays open while the file
  // is written). When that fails, started() is false and error() holds the host's error number;
  // nothing on the disk changed.
  WholeFile(const Folder& folder, std::string path, Existing existing = Existing::Replace);
  // Without commit(), the temporary file is removed.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool started() const { return fd_ >= 0 || stream_ != nullptr; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }

  // Writes all the bytes; false with error() set.
  bool write(std::string_view bytes);
  // A stream over the file for writers that want one (libpng, cairo); owned by this object.
  std::FILE* stream();
  // Flushes the bytes to the disk and closes the file; false with error() set. commit() does it
  // when it has not been done, so it is needed only to finish several files before any takes its
  // name.
  bool finish();
  // Finishes the file and gives it its name; false with error() set (the temporary file is then
  // removed at destruction, and an earlier file of the name stays).
  bool commit();

 private:
  bool fail();

  int folder_;  // the descriptor of the folder the paths are relative to
  std::string path_;
  std::string temporary_;  // empty when the target is written in place
  Existing existing_;
  int mode_ = -1;  // the replaced file's permissions, or -1 for a new file
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  bool finished_ = false;
  bool committed_ = false;
  int error_ = 0;
  InFlight listing_;
};

// Writes the bytes as the file `path` (relative to `folder`, or absolute). Returns true on
// success; otherwise false with the host's error number in errno, and nothing on the disk changed.
bool writeWhole(const Folder& folder, const std::string& path, std::string_view bytes,
                Existing existing = Existing::Replace);

// Gives a complete file of `folder` the name `path` (both relative to `folder`): over an existing
// entry of that name (Replace), or only when the name is free (Keep, EEXIST otherwise); then
// flushes the folder. False with errno set, and nothing renamed.
bool giveName(const Folder& folder, const std::string& from, const std::string& path,
              Existing existing = Existing::Replace);

}  // namespace host
