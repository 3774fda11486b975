// Encoding and decoding a whole picture of the default window through the picture-file codec, in
// a temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "files/bit_stream.h"
#include "files/lzw.h"
#include "files/picture_file.h"
#include "host/folder_drive.h"
#include "picture/picture.h"
#include "platform/machine.h"

namespace {

// The default window, 320 iterations, colours from the escape count as a simple explorer would
// give them: 0 inside the set, 1..15 by the count otherwise.
void computeDefaultPicture() {
  clearPicture();
  const double dx = (picture.xMax - picture.xMin) / kPictureColumns;
  const double dy = (picture.yMax - picture.yMin) / kPictureRows;
  for (int r = 0; r < kPictureRows; ++r) {
    // Row 0 is the top line and gets the largest imaginary part, one step below yMax; the last row
    // lands exactly on yMin.
    const double ci = picture.yMin + (kPictureRows - 1 - r) * dy;
    for (int x = 0; x < kPictureColumns; ++x) {
      const double cr = picture.xMin + x * dx;
      double zr = 0, zi = 0;
      int n = 0;
      while (n < picture.maxIter && zr * zr + zi * zi <= 4) {
        const double t = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = t;
        ++n;
      }
      // An escaping count never yields 0, which is kept for points that reach maxIter: a count of
      // 30 gives 15, 31 gives 1.
      const int colour = n >= picture.maxIter ? 0 : (n % 15 == 0 ? 15 : n % 15);
      std::uint8_t& b = picture.rows[r]->bytes[x / 2];
      // Two pixels share a byte, the even column in the high half. The even one overwrites the
      // whole byte and the odd one adds to it, so columns must run left to right: colours 3 and 10
      // give 0x30, then 0x3A.
      b = (x % 2 == 0) ? static_cast<std::uint8_t>(colour << 4)
                       : static_cast<std::uint8_t>(b + colour);
    }
  }
  picture.linesDone = kPictureRows;
}

// The codec takes plain functions, so the position lives in static members; call start() before
// each encode or decode.
struct Cursor {
  static inline int row = 0;
  static inline int column = 0;
  static void start() { row = column = 0; }
  static void advance() {
    if (++column == kRowBytes) {
      column = 0;
      ++row;
    }
  }
  // Gives the packed bytes row by row as 0 to 255, then -1 once linesDone rows are used up.
  static int next() {
    if (row >= picture.linesDone) return -1;
    const int byte = picture.rows[row]->bytes[column];
    advance();
    return byte;
  }
  static int store(std::uint8_t byte) {
    if (row >= picture.linesDone) return -1;
    picture.rows[row]->bytes[column] = byte;
    advance();
    return 0;
  }
};

// The steps depend on each other: the folder must exist before the drive opens on it, and the rows
// must be allocated before the picture is computed into them.
struct Setup {
  Setup() {
    char pattern[] = "/tmp/trolldyp-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    directory = pattern;
    pc::MachineConfig config;
    config.drive = host::FolderDrive::open(directory.string());
    if (!config.drive) std::abort();
    pc::boot(config);
    if (allocatePictureRows() != 0 || lzwInit(13, 100000) != 0) std::abort();
    computeDefaultPicture();
  }
  ~Setup() {
    lzwFree();
    std::filesystem::remove_all(directory);
  }
  std::filesystem::path directory;
};

Setup& setup() {
  static Setup instance;
  return instance;
}

void writeBody() {
  if (bitCreate("BENCH.TDP") != 0 || bitSeekWrite(kBodyOffset) != 0) std::abort();
  Cursor::start();
  if (encodePictureBody(Cursor::next) != 0) std::abort();
}

void BM_EncodePicture(benchmark::State& state) {
  setup();
  for (auto _ : state) writeBody();
  state.counters["bodyBytes"] = static_cast<double>(
      std::filesystem::file_size(setup().directory / "BENCH.TDP") - kBodyOffset);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPictureRows * kRowBytes);
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMillisecond);

void BM_DecodePicture(benchmark::State& state) {
  setup();
  // Written here, untimed, so that decoding also works when the encoding benchmark is filtered
  // out.
  writeBody();
  for (auto _ : state) {
    if (bitOpenRead("BENCH.TDP") != 0 || bitSeekRead(kBodyOffset) != 0) std::abort();
    // After a full pass the cursor stands past the last row, where store would refuse the first
    // byte.
    Cursor::start();
    if (decodePictureBody(Cursor::store, kPictureRows * kRowBytes) != 0) std::abort();
    bitCloseRead();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPictureRows * kRowBytes);
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
