// A PNG file written row by row, so that a picture of any height passes through in bands and is
// never held whole: 8-bit indexed with the 16 colours of the EGA default palette, or 8-bit grey.
// The file is written whole or not at all (host::WholeFile): it takes its name at finish().
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/whole_file.h"
#include "tools/tool_common.h"

namespace tools {

class PngStream {
 public:
  enum class Kind { EgaColours, Grey };

  // Starts the file; throws ToolFailure when it cannot be created.
  PngStream(const std::string& path, int width, int height, Kind kind);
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
  bool rowRaw(const std::uint8_t* row);
  bool endRaw();
  [[noreturn]] void fail();

  host::WholeFile output_;
  std::FILE* file_ = nullptr;
  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop
  std::string message_;
};

}  // namespace tools
