// The run-time library's services for replacing a file: creattemp, _commit, _chmod (query),
// rename and remove, over DOS.
#include "platform/dos.h"
#include "platform/rt.h"

namespace rt {

int commit(int handle) {
  if (handle < 0 || handle > 0xFFFF) return -1;
  return dos::commitFile(static_cast<std::uint16_t>(handle)).ok() ? 0 : -1;
}

int fileAttributes(const char* name) {
  if (!name) return -2;
  const dos::Result r = dos::getAttributes(name);
  if (r.ok()) return static_cast<int>(r.value);
  return r.error == dos::kFileNotFound ? -1 : -2;
}

int rename(const char* oldName, const char* newName) {
  if (!oldName || !newName) return -1;
  return dos::renameFile(oldName, newName).ok() ? 0 : -1;
}

int remove(const char* name) {
  if (!name) return -1;
  return dos::deleteFile(name).ok() ? 0 : -1;
}

int createTemporary(std::string& name) {
  const dos::Result r = dos::createTemporaryFile(name);
  return r.ok() ? static_cast<int>(r.value) : -1;
}

}  // namespace rt
