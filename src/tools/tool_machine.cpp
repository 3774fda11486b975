#include "tools/tool_machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/lzw.h"
#include "files/picture_io.h"
#include "host/memory_drive.h"
#include "host/whole_file.h"
#include "picture/picture.h"
#include "picture/row_engine.h"
#include "platform/machine.h"
#include "platform/rt.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

// The start-up's LZW tables: 13-bit codes and a string pool of 100,000 bytes.
constexpr std::int16_t kLzwMaxBits = 13;
constexpr std::uint32_t kLzwPoolSize = 100000;

// The DOS names the picture has on the drive in memory.
constexpr const char* kReadName = "INPUT.TDP";
constexpr const char* kWriteName = "OUTPUT.TDP";

// The purpose the tools' machine carries (pc::Machine::purpose), so that a later call finds it
// set up; a boot by anyone else starts a machine without it.
constexpr const char* kToolPurpose = "tools";

// The tool machine's drive: a folder in memory, so the program's file code never touches the
// disk; the host files are read and written whole by the tool itself.
host::MemoryDrive& toolDrive() { return static_cast<host::MemoryDrive&>(*pc::machine().drive); }

// The bytes of a host file. A picture file is far smaller than the limit; a larger file cannot be
// one and is not read into memory.
std::vector<std::uint8_t> readHostFile(const std::string& path) {
  constexpr std::size_t kLargestInput = std::size_t(64) << 20;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failFile("cannot read " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      failFile("cannot read " + path + ": " + std::strerror(error));
    }
    if (got == 0) break;
    if (bytes.size() + std::size_t(got) > kLargestInput) {
      ::close(fd);
      failFile("cannot read " + path + ": too large for a picture file");
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

// The program's writer tells each failure as it happens, for its error boxes; the tool says once,
// at the end, that the file could not be written.
void ignoreFailure(const char*, void*) {}

}  // namespace

void bootToolMachine(unsigned threads) {
  if (pc::booted() && pc::machine().purpose == kToolPurpose) {
    pc::machine().config.threads = threads;
    return;
  }
  pc::MachineConfig config;
  config.threads = threads;
  // The rows' worker threads of the process's own pool, which ends with the process instead of
  // waking and joining them at the tool's end.
  config.rowPool = &RowPool::forProcess();
  config.drive = std::make_shared<host::MemoryDrive>();
  pc::boot(config);
  if (allocatePictureRows() != 0 || allocatePackedRowBuffer() != 0 ||
      lzwInit(kLzwMaxBits, kLzwPoolSize) != 0)
    failFile("not enough memory for the picture");
  clearPicture();
  pc::machine().purpose = kToolPurpose;
}

PictureFileReport readPictureFile(const std::string& path) {
  bootToolMachine(1);
  // The host's own refusals first, with the host's reason: the DOS would only say "not found".
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    failFile("cannot read " + path + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) failFile("cannot read " + path + ": it is a folder");
  if (!S_ISREG(info.st_mode)) failFile("cannot read " + path + ": not a regular file");
  if (::access(path.c_str(), R_OK) != 0)
    failFile("cannot read " + path + ": " + std::strerror(errno));
  toolDrive().clear();
  toolDrive().put(kReadName, readHostFile(path));

  PictureFileReport report;
  const int handle = rt::openRead(kReadName);
  if (handle < 0) failFile("cannot read " + path);
  report.error = readFileHeader(handle, report.header);
  // A header that was read and carries the signature has fields worth showing, even when a
  // later check refused it.
  report.headerRead = report.error != msgReadFailure && report.error != msgBadFormat;
  if (!report.error) {
    if (readPictureBody(handle, report.header, kReadName) == 0) {
      applyFileHeader(report.header, picture);
    } else {
      report.error = msgReadFailure;
    }
  }
  rt::close(handle);
  toolDrive().clear();
  return report;
}

void writePictureFile(const std::string& path) {
  bootToolMachine(1);
  toolDrive().clear();
  // The save command's own writer, under a DOS name on the drive in memory; then the file as it
  // wrote it, whole or not at all, at the host path.
  const bool saved = savePictureFile(kWriteName, ignoreFailure, nullptr) != 0;
  const auto bytes = toolDrive().bytes(kWriteName);
  toolDrive().clear();
  if (!saved || !bytes) failFile("cannot write " + path);
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!host::writeWhole(host::Folder(), path, text)) failWrite(path, errno);
}

}  // namespace tools
