// Host files written whole or not at all (the frontends' snapshots, dumps and screenshots): the
// bytes go to a temporary file in the target's folder, are flushed to the disk (fsync), and only
// then does the file take its name (rename), so that a failed write (full disk, a size limit, an
// error, the process ended meanwhile) leaves an earlier file of that name as it was and no
// temporary file behind.
//
// A target that exists and is not a regular file (a device such as /dev/stdout, a pipe, a symbolic
// link) cannot be replaced that way; it is written in place, as an ordinary open would.
#pragma once

#include <string>
#include <string_view>

namespace wholefile {

enum class Existing {
  Replace,  // an existing file of the name is replaced
  Keep,     // an existing entry of the name is left alone and the write fails (EEXIST)
};

// Writes the bytes as the file `path`. Returns true on success; otherwise false with the host's
// error number in errno, and nothing on the disk changed.
bool write(const std::string& path, std::string_view bytes, Existing existing = Existing::Replace);

}  // namespace wholefile
