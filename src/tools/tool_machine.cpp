#include "tools/tool_machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/lzw.h"
#include "files/picture_io.h"
#include "picture/picture.h"
#include "platform/machine.h"
#include "platform/rt.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

// The start-up's LZW tables: 13-bit codes and a string pool of 100,000 bytes.
constexpr std::int16_t kLzwMaxBits = 13;
constexpr std::uint32_t kLzwPoolSize = 100000;

// The DOS names the picture has inside the private folders.
constexpr const char* kReadName = "INPUT.TDP";
constexpr const char* kWriteName = "OUTPUT.TDP";

struct ToolMachineState {
  bool booted = false;
};
ToolMachineState state;

// A private folder (made at construction, removed with what it holds at destruction) that is
// the current directory while `enter()`'s guard lives.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& parent) {
    std::string pattern = parent + "/.trolldyp-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Makes a folder current, and the previous current directory again at the end of its scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    entered_ = previous_ >= 0 && ::chdir(folder.c_str()) == 0;
  }
  ~CurrentFolder() {
    if (previous_ < 0) return;
    if (entered_ && ::fchdir(previous_) != 0) std::abort();
    ::close(previous_);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  bool entered() const { return entered_; }

 private:
  int previous_ = -1;
  bool entered_ = false;
};

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The first failure of the program's writer, with the host's reason if it left one (the DOS
// reports a failed write as a short count).
struct WriteFailure {
  bool failed = false;
  int error = 0;
};

void noteWriteFailure(const char*, void* context) {
  auto* failure = static_cast<WriteFailure*>(context);
  if (failure->failed) return;
  failure->failed = true;
  failure->error = errno;
}

[[noreturn]] void failWrite(const std::string& path, int error) {
  failFile("cannot write " + path + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

}  // namespace

void bootToolMachine(unsigned threads) {
  if (state.booted) {
    pc::machine().config.threads = threads;
    return;
  }
  pc::MachineConfig config;
  config.threads = threads;
  pc::boot(config);
  if (allocatePictureRows() != 0 || allocatePackedRowBuffer() != 0 ||
      lzwInit(kLzwMaxBits, kLzwPoolSize) != 0)
    failFile("not enough memory for the picture");
  clearPicture();
  state.booted = true;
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

  std::error_code ignored;
  const PrivateFolder folder(std::filesystem::temp_directory_path(ignored).string());
  if (!folder.made()) failFile("cannot read " + path + ": no temporary folder can be made");
  const std::string target = absolutePath(path);
  if (::symlink(target.c_str(), (folder.path() + "/" + kReadName).c_str()) != 0)
    failFile("cannot read " + path + ": " + std::strerror(errno));

  PictureFileReport report;
  const CurrentFolder inside(folder.path());
  if (!inside.entered()) failFile("cannot read " + path + ": the temporary folder is not usable");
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
  return report;
}

void writePictureFile(const std::string& path) {
  bootToolMachine(1);
  const PrivateFolder folder(folderOf(path));
  if (!folder.made()) failFile("cannot write " + path + ": " + std::strerror(errno));
  {
    const CurrentFolder inside(folder.path());
    if (!inside.entered()) failFile("cannot write " + path + ": " + std::strerror(errno));
    // The save command's own writer, under a DOS name inside the folder.
    errno = 0;
    WriteFailure failure;
    if (!savePictureFile(kWriteName, noteWriteFailure, &failure)) failWrite(path, failure.error);
  }
  const std::string written = folder.path() + "/" + kWriteName;
  const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(written.c_str(), path.c_str()) != 0)
    failFile("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace tools
