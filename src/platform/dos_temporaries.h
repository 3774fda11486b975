// The virtual DOS's own list of the temporary files it created (INT 21h AH=5Ah) that are neither
// renamed nor deleted yet, by host name in the current directory. Shared by its files.
#pragma once

#include <string>

namespace dos {

void noteTemporary(const std::string& hostName);
void forgetTemporary(const std::string& hostName);
// Removes every temporary file still listed (at the end of the program).
void removeTemporaries();

}  // namespace dos
