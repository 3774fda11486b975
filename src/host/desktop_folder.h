// The folder that a run started from the desktop works in, instead of the current directory that
// a run started from a shell keeps: TROLLDYP in the user's pictures folder (what `xdg-user-dir
// PICTURES` names, else ~/Pictures), created when missing. The program's files (pictures, the
// printer file, screenshots) then land there.
#pragma once

#include <string>

namespace host {

// The desktop's working folder for this user (not created).
std::string desktopFolder();

// Makes `folder` the process's current directory, creating it (and its parents) when missing, and
// checks that files can be written in it. On failure returns false with a message naming it; the
// current directory is then unchanged.
bool enterWorkingFolder(const std::string& folder, std::string& error);

}  // namespace host
