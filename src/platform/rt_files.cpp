// The run-time library's binary file services (open, read, write, close, access) over DOS.
#include <climits>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {
namespace {

constexpr std::uint8_t kReadAccess = 0;
constexpr std::uint8_t kWriteAccess = 1;
constexpr std::uint8_t kGetAttributes = 0x43;

// The most one DOS call moves; larger counts are split.
constexpr unsigned kLargestTransfer = 0xFFFF;

int openWith(const char* name, std::uint8_t access) {
  if (!name) return -1;
  const dos::Result opened = dos::openFile(name, access);
  return opened.ok() ? static_cast<int>(opened.value) : -1;
}

bool validHandle(int handle) { return handle >= 0 && handle <= 0xFFFF; }

unsigned limited(unsigned count) { return count > unsigned(INT_MAX) ? unsigned(INT_MAX) : count; }

}  // namespace

int openRead(const char* name) { return openWith(name, kReadAccess); }

int openWrite(const char* name) { return openWith(name, kWriteAccess); }

int read(int handle, void* buffer, unsigned count) {
  if (!validHandle(handle)) return -1;
  count = limited(count);
  auto* out = static_cast<unsigned char*>(buffer);
  unsigned done = 0;
  // A count of 0 still makes one call, which checks the handle.
  do {
    const unsigned part = count - done < kLargestTransfer ? count - done : kLargestTransfer;
    const dos::Result r = dos::readFile(static_cast<std::uint16_t>(handle), out + done,
                                        static_cast<std::uint16_t>(part));
    if (!r.ok()) return done > 0 ? static_cast<int>(done) : -1;
    done += r.value;
    if (r.value < part) break;
  } while (done < count);
  return static_cast<int>(done);
}

int write(int handle, const void* buffer, unsigned count) {
  if (!validHandle(handle)) return -1;
  count = limited(count);
  const auto* in = static_cast<const unsigned char*>(buffer);
  unsigned done = 0;
  // A count of 0 still makes one call, which checks the handle.
  do {
    const unsigned part = count - done < kLargestTransfer ? count - done : kLargestTransfer;
    const dos::Result r = dos::writeFile(static_cast<std::uint16_t>(handle), in + done,
                                         static_cast<std::uint16_t>(part));
    if (!r.ok()) return done > 0 ? static_cast<int>(done) : -1;
    done += r.value;
    if (r.value < part) break;
  } while (done < count);
  return static_cast<int>(done);
}

int close(int handle) {
  if (!validHandle(handle)) return -1;
  return dos::closeFile(static_cast<std::uint16_t>(handle)).ok() ? 0 : -1;
}

// access(name, 0): asks DOS for the file's attributes (INT 21h AH=43h), which succeeds for an
// existing file.
bool fileExists(const char* name) {
  ++pc::machine().counters.dos[kGetAttributes];
  if (!name) return false;
  return dos::findHostFile(name).has_value();
}

}  // namespace rt
