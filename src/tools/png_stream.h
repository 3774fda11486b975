// A PNG file written row by row, so that a picture of any height passes through in bands and is
// never held whole: 8-bit indexed with the 16 colours of the EGA default palette, or 8-bit grey.
// The rows' data is compressed in bands on as many threads as asked while the rows come
// (deflate_bands.h); the file's bytes are the same whatever the threads. The file is written
// whole or not at all (host::WholeFile): it takes its name at finish().
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/whole_file.h"
#include "tools/deflate_bands.h"
#include "tools/tool_common.h"

namespace tools {

class PngStream {
 public:
  enum class Kind { EgaColours, Grey };

  // Starts the file, its data compressed on `threads` threads (1: on the caller's); throws
  // ToolFailure when it cannot be created.
  PngStream(const std::string& path, int width, int height, Kind kind, unsigned threads = 1);
  ~PngStream();
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  // The next row from the top: `width` colour indices 0..15, or grey levels. Throws ToolFailure.
  void writeRow(const std::uint8_t* row);
  // After `height` rows: ends the file and gives it its name (or, with rename false, leaves that
  // to commit(), so that several files take their names together). Throws ToolFailure.
  void finish(bool rename = true);
  void commit();

 private:
  bool start(int width, int height, Kind kind);
  // A chunk of the file through libpng (which adds its length and check); false on failure.
  bool chunk(const char* type, const std::uint8_t* data, std::size_t size);
  [[noreturn]] void fail();

  host::WholeFile output_;
  std::FILE* file_ = nullptr;
  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop
  std::string message_;
  std::size_t width_;
  std::unique_ptr<DeflateBands> data_;
};

}  // namespace tools
