// What trolldyp info reads of an arbitrary file: the header's checks and the body by its
// version, through the program's own file code on the tool's machine. Whatever the bytes, the
// result is a valid picture or one of the program's messages, and nothing outside the picture's
// rows, the packed row buffer and the codec's tables is touched.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/picture_file.h"
#include "picture/picture.h"
#include "tools/tool_common.h"
#include "tools/tool_machine.h"

namespace {

const std::string& inputPath() {
  static const std::string path = [] {
    static char pattern[] = "/tmp/trolldyp-fuzz-info-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(pattern, ignored);
    });
    return std::string(pattern) + "/input file.tdp";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(inputPath().c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  try {
    const tools::PictureFileReport report = tools::readPictureFile(inputPath());
    const bool known = report.error == nullptr || report.error == msgBadFormat ||
                       report.error == msgNewerVersion || report.error == msgBadLineCount ||
                       report.error == msgReadFailure;
    if (!known) std::abort();
    if (!report.error && (picture.linesDone < 0 || picture.linesDone > kPictureRows)) std::abort();
  } catch (const tools::ToolFailure&) {
    std::abort();  // the file exists and is readable: only the program's messages may come back
  }
  return 0;
}
