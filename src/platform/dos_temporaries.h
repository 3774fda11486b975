// The virtual DOS's own list of the temporary files it created (INT 21h AH=5Ah) that are neither
// renamed nor deleted yet, kept in the machine (pc::DosState), by host name on its drive. Shared
// by the DOS's files.
#pragma once

#include <string>

#include "platform/machine.h"

namespace dos {

void noteTemporary(pc::Machine& m, const std::string& hostName);
void forgetTemporary(pc::Machine& m, const std::string& hostName);
// Closes every open file of the machine and removes every temporary file still listed (at the end
// of the program, and when a boot replaces the machine).
void closeFilesOf(pc::Machine& m);

}  // namespace dos
