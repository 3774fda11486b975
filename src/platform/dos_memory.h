// The virtual DOS's files held in memory (see dos::putMemoryFile): the store, and the handle
// operations on such files, for the DOS's own files. A handle on a memory file is an open slot
// without a host stream; its hostPath holds the file's DOS name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"

namespace dos::memory {

// Whether the current directory is held in memory (holdFilesInMemory).
bool active();
bool holds(const std::string& dosName);
// Puts the file in the handle slot (emptied first when `empty`).
Result open(pc::Machine& m, std::uint16_t handle, const std::string& dosName, std::uint8_t access,
            bool empty);
Result read(pc::DosFile& file, std::uint16_t handle, void* buffer, std::uint16_t count);
Result write(pc::DosFile& file, std::uint16_t handle, const void* buffer, std::uint16_t count);
Result seek(pc::DosFile& file, std::uint16_t handle, std::int32_t offset, std::uint8_t origin);
void remove(const std::string& dosName);
bool rename(const std::string& from, const std::string& to);
// The DOS names of the files held, in no particular order.
std::vector<std::string> names();

}  // namespace dos::memory
