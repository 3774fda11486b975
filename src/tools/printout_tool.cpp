// trolldyp printout FILE.PRN -o OUT.png|OUT.pdf [--dpi N] [--paper a4|letter]: the printer file
// as a 9-pin dot-matrix printer would have printed it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/font.h"
#include "tools/printer_stream.h"
#include "tools/sheet_output.h"
#include "tools/tool_cli.h"
#include "tools/tool_common.h"
#include "tools/tools.h"

namespace tools {

namespace {

// A printer file is a few tens of kilobytes a screen; this bounds what is read into memory.
constexpr std::size_t kMostBytes = std::size_t{256} << 20;

// Reads until read() returns 0 instead of relying on a size from fstat, so a pipe works as well as
// a regular file. The descriptor is closed by hand before each failFile, which does not return.
std::vector<std::uint8_t> readPrinterFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failFile("cannot read " + path + ": " + std::strerror(errno));
  struct stat info {};
  // Linux lets a folder be opened for reading and fails only at the read, so it is caught here to
  // give a clear message.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    failFile("cannot read " + path + ": " +
             (S_ISDIR(info.st_mode) ? "it is a folder" : "no such file"));
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal arrived before any data did; nothing is lost, so the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close() may overwrite errno.
      const int error = errno;
      ::close(fd);
      failFile("cannot read " + path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Tested after each chunk, so the contents never pass the limit by more than 64 KiB.
    if (bytes.size() > kMostBytes) {
      ::close(fd);
      failFile("cannot read " + path + ": larger than 256 MiB");
    }
  }
  ::close(fd);
  return bytes;
}

// The 8 × 8 glyphs of code page 865, read from the console fonts when the stream holds text.
class TextFont {
 public:
  // Looks for the font at the first character asked for, so a stream of graphics alone opens no
  // font file. The first folder with a loadable font wins.
  const std::uint8_t* glyph(std::uint8_t character) {
    if (!tried_) {
      // Set before the search, so that a missing font is looked for once and not again for each
      // character. The loader's message is dropped; the nullptr makes the printer give its own
      // warning.
      tried_ = true;
      std::string error;
      for (const std::string& folder : render::defaultFontFolders()) {
        font_ = render::loadPsfFont(folder + "/" + render::kFontFiles[0], 8, error);
        if (font_) break;
      }
    }
    return font_ ? font_->glyph(character) : nullptr;
  }

 private:
  bool tried_ = false;
  std::optional<render::Font> font_;
};

}  // namespace

// The options and the output's extension are checked before the printer file is read, and nothing
// is written until the whole stream has been laid out and found to hold dots.
int runPrintout(int argc, char** argv) {
  CLI::App app{"The printer file as a 9-pin dot-matrix printer prints it: PNG sheets or a PDF.",
               "trolldyp printout"};
  setUpToolApp(app);
  std::string path;
  std::string output;
  int dpi = 300;
  std::string paper = "a4";
  app.add_option("FILE.PRN", path, "The printer file (the program writes LPT1.PRN)")->required();
  app.add_option(
         "-o,--output", output,
         "OUT.png (one sheet: OUT.png; more: OUT-1.png, OUT-2.png, ..., numbered with as many "
         "digits as the last, OUT-01.png from ten sheets) or OUT.pdf (a page a sheet)")
      ->required();
  app.add_option("--dpi", dpi, "PNG: pixels per inch, 50..600")
      ->check(CLI::Range(50, 600))
      ->capture_default_str();
  app.add_option("--paper", paper, "Paper size")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->capture_default_str();
  // A value here means that the run ends now with that exit code.
  if (const auto code = parseToolLine(app, argc, argv)) return *code;
  const bool pdf = hasExtension(output, ".pdf");
  if (!pdf && !hasExtension(output, ".png"))
    failUsage("-o takes a .png or .pdf file, not \"" + output + "\"");

  const std::vector<std::uint8_t> stream = readPrinterFile(path);
  // Must outlive the printStream call, since the glyph lambda holds a reference to it.
  TextFont font;
  const Printout printed =
      printStream(stream.data(), stream.size(), paper == "letter" ? paperLetter() : paperA4(),
                  [&font](std::uint8_t c) { return font.glyph(c); });
  // Printed before the blank test, so that a file of text without a font shows why it has no dots.
  for (const std::string& warning : printed.warnings) printWarning(path + ": " + warning);
  // A file of no dots (empty, or only line and form feeds) would give blank sheets.
  const bool blank = std::all_of(printed.sheets.begin(), printed.sheets.end(),
                                 [](const Sheet& sheet) { return sheet.dots.empty(); });
  // One dot on one sheet is enough to go on; blank sheets made by form feeds are then passed to
  // the writer with the others.
  if (blank) failFile(path + ": nothing to print (no dots in the printer file); nothing written");
  // Only the PNG sheets use dpi; the PDF writer is not given it.
  if (pdf) writeSheetsPdf(printed.sheets, paper == "letter" ? paperLetter() : paperA4(), output);
  else writeSheetsPng(printed.sheets, paper == "letter" ? paperLetter() : paperA4(), dpi, output);
  return exitcode::kDone;
}

}  // namespace tools
