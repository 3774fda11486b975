// The whole load of a picture file through the program's load command: the file list, the choice,
// the header checks, the version-2 LZW body or the RowRecord body, the error boxes, the status
// screen. The input is the only picture file of the directory (held in memory); the keys choose it
// and answer every box. Afterwards the picture holds the file's values and line count when its
// header was good and its body read, and its earlier values otherwise; no window stays open.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "files/lzw.h"
#include "files/picture_file.h"
#include "fuzz_setup.h"
#include "picture/picture.h"
#include "platform/bios_keyboard.h"
#include "screen/window.h"
#include "shell/commands/save_load.h"
#include "shell/program_state.h"
#include "shell/status_screen.h"

namespace {

constexpr std::uint16_t kEnter = 0x1C0D;
constexpr std::uint16_t kEsc = 0x011B;

// Hands the program Enter (choosing the file), then Esc for every box that waits.
class Keys : public pc::HostEvents {
 public:
  std::deque<std::uint16_t> queued;
  void idle() override { deliver(); }
  void keyWait() override { deliver(); }

 private:
  void deliver() {
    if (bios::keystrokesWaiting() > 0) return;
    if (queued.empty()) throw pc::ExitRequest{3};
    bios::storeKeystroke(queued.front());
    queued.pop_front();
  }
};

// The picture's values before the load: anything but a file's usual ones.
void markPicture() {
  picture.xMin = -7;
  picture.xMax = 7;
  picture.yMin = -5;
  picture.yMax = 5;
  picture.maxIter = 77;
  picture.linesDone = 0;
  picture.timeUsed = 1234;
}

bool holdsValues(const FileHeader& h) {
  return std::bit_cast<std::uint64_t>(picture.xMin) == std::bit_cast<std::uint64_t>(h.xMin) &&
         std::bit_cast<std::uint64_t>(picture.xMax) == std::bit_cast<std::uint64_t>(h.xMax) &&
         std::bit_cast<std::uint64_t>(picture.yMin) == std::bit_cast<std::uint64_t>(h.yMin) &&
         std::bit_cast<std::uint64_t>(picture.yMax) == std::bit_cast<std::uint64_t>(h.yMax) &&
         picture.maxIter == h.maxIter && picture.linesDone == h.linesDone &&
         picture.timeUsed == h.timeUsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzDrive()->clear();
  pc::boot(fuzzMachine());
  resetProgram();
  if (allocatePictureRows() != 0 || allocatePackedRowBuffer() != 0 || lzwInit(13, 100000) != 0)
    std::abort();
  fuzzPutFile("FUZZ.TDP", data, size);
  markPicture();
  showStatus();
  Keys keys;
  keys.queued = {kEnter, kEsc, kEsc, kEsc, kEsc};
  pc::attachHost(&keys);
  try {
    loadPicture();
  } catch (const pc::ExitRequest&) {
    std::abort();  // the load waited for more keys than it can ask for
  }
  pc::attachHost(nullptr);

  if (windows.winDepth != 0) std::abort();
  if (picture.linesDone < 0 || picture.linesDone > kPictureRows) std::abort();
  // What the load should have made of the file: its header when that is good (and the body then
  // decides), else the picture as it was.
  bool headerGood = false;
  FileHeader header{};
  if (size >= kFileHeaderSize) {
    std::uint8_t bytes[kFileHeaderSize];
    std::memcpy(bytes, data, kFileHeaderSize);
    header = decodeFileHeader(bytes);
    headerGood = checkFileHeader(header) == nullptr;
  }
  const bool untouched = picture.xMin == -7 && picture.xMax == 7 && picture.yMin == -5 &&
                         picture.yMax == 5 && picture.maxIter == 77 && picture.linesDone == 0 &&
                         picture.timeUsed == 1234;
  if (!headerGood && !untouched) std::abort();
  if (headerGood && !untouched && !holdsValues(header)) std::abort();
  if (std::strcmp(picture.fileName, "FUZZ") != 0) std::abort();
  resetProgram();
  return 0;
}
