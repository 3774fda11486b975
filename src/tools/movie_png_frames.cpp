// A movie as a folder of PNG frames (frame-00001.png, …, 8-bit indexed with the EGA colours),
// built in a temporary folder beside the output, which takes the output's name when complete.
//
// An existing folder of that name is replaced only when it is empty or holds nothing but the
// frames of an earlier movie (names frame-NNNNN.png); any other folder is left alone and the movie
// is refused before a frame is computed.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/folder.h"
#include "tools/movie_encoder.h"
#include "tools/png_stream.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

bool isFrameName(const std::string& name) {
  constexpr std::string_view kPrefix = "frame-", kSuffix = ".png";
  if (name.size() <= kPrefix.size() + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (std::size_t i = kPrefix.size(); i < name.size() - kSuffix.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// The path without the slashes that end it ("frames/" is the folder "frames").
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Removes the frames in a folder of ours and then the folder.
void removeFrames(const std::string& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (isFrameName(entry.path().filename().string())) fs::remove(entry.path(), error);
  ::rmdir(folder.c_str());
}

class PngFramesEncoder : public MovieEncoder {
 public:
  explicit PngFramesEncoder(const MovieOutput& output)
      : final_(withoutTrailingSlashes(output.path)),
        scaler_(output.layout),
        digits_(std::max<int>(5, static_cast<int>(std::to_string(output.frames).size()))) {}

  ~PngFramesEncoder() override {
    if (temp_.empty() || committed_) return;
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  void start() {
    checkReplaceable();
    std::string pattern = host::folderPart(final_) + "." + host::namePart(final_) + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
      failFile("cannot write " + final_ + ": " + std::strerror(errno));
    temp_ = pattern;
  }

  void addFrame(const std::uint8_t* frame) override {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%0*d.png", digits_, ++frames_);
    PngStream png(temp_ + "/" + name, scaler_.outWidth(), scaler_.outHeight(),
                  PngStream::Kind::EgaColours);
    for (int y = 0; y < scaler_.outHeight(); ++y) png.writeRow(scaler_.row(frame, y));
    png.finish();
  }

  void finish() override {
    // The frames' names are on the disk before the folder takes its own.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) failFile("cannot write " + final_ + ": " + std::strerror(error));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0777 & ~mask);
  }

  void commit() override {
    const bool replacing = checkReplaceable();
    if (!replacing) {
      if (::rename(temp_.c_str(), final_.c_str()) != 0)
        failFile("cannot write " + final_ + ": " + std::strerror(errno));
      committed_ = true;
      return;
    }
    // The old folder and the new one trade names at once; the old frames go afterwards.
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, final_.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno != EINVAL && errno != ENOSYS)
        failFile("cannot write " + final_ + ": " + std::strerror(errno));
      // A file system without the exchange: the old folder steps aside first.
      const std::string aside = temp_ + "-old";
      if (::rename(final_.c_str(), aside.c_str()) != 0)
        failFile("cannot write " + final_ + ": " + std::strerror(errno));
      if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), final_.c_str());
        failFile("cannot write " + final_ + ": " + std::strerror(error));
      }
      committed_ = true;
      removeFrames(aside);
      return;
    }
    committed_ = true;
    removeFrames(temp_);
  }

 private:
  // Whether an earlier folder of the final name is there to be replaced; refuses one that holds
  // anything but frames.
  bool checkReplaceable() const {
    struct stat info {};
    if (::lstat(final_.c_str(), &info) != 0) {
      if (errno == ENOENT) return false;
      failFile("cannot write " + final_ + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
      failFile("cannot write " + final_ + ": it exists and is not a folder");
    std::error_code error;
    bool empty = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(final_, error)) {
      empty = false;
      if (!isFrameName(entry.path().filename().string()) || !entry.is_regular_file(error))
        failFile("cannot write " + final_ + ": the folder holds other files than a movie's frames");
    }
    if (error) failFile("cannot write " + final_ + ": " + error.message());
    return !empty;
  }

  std::string final_;
  std::string temp_;
  FrameScaler scaler_;
  int digits_;
  int frames_ = 0;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<MovieEncoder> openPngFramesEncoder(const MovieOutput& output) {
  auto encoder = std::make_unique<PngFramesEncoder>(output);
  encoder->start();
  return encoder;
}

}  // namespace tools
