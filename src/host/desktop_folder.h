// The folder that a run started from the desktop works in, instead of the current directory that
// a run started from a shell keeps: TROLLDYP in the user's pictures folder (what `xdg-user-dir
// PICTURES` names, else ~/Pictures), created when missing. It becomes the machine's drive, so the
// program's files (pictures, the printer file, screenshots) land there; the process's current
// directory is never changed.
#pragma once

#include <memory>
#include <string>

#include "host/folder_drive.h"

namespace host {

// The desktop's working folder for this user (not created).
std::string desktopFolder();

// A drive on `folder`, creating it (and its parents) when missing, once files can be written in
// it. On failure returns nullptr with a message naming the folder.
std::shared_ptr<FolderDrive> openWorkingFolder(const std::string& folder, std::string& error);

}  // namespace host
