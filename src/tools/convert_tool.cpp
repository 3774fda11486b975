// trolldyp convert FILE.TDP -o OUT.png [--aspect 4:3|square] [--scale N]: a saved picture as a
// PNG, as the graphics screen shows it; rows not computed are black.

#include <string>

#include "picture/picture.h"
#include "tools/png_stream.h"
#include "tools/scaled_rows.h"
#include "tools/tool_cli.h"
#include "tools/tool_common.h"
#include "tools/tool_machine.h"
#include "tools/tools.h"

namespace tools {

int runConvert(int argc, char** argv) {
  CLI::App app{"A saved picture (.TDP) as a PNG file, rows not computed black.",
               "trolldyp convert"};
  setUpToolApp(app);
  std::string path;
  std::string output;
  std::string aspect = "square";
  int scale = 1;
  app.add_option("FILE.TDP", path, "The picture file")->required();
  app.add_option("-o,--output", output, "The PNG file to write (OUT.png)")->required();
  app.add_option("--aspect", aspect,
                 "4:3: 640 x 480, the proportions of the monitor; square: 640 x 350 raw pixels")
      ->check(CLI::IsMember({"4:3", "square"}))
      ->capture_default_str();
  app.add_option("--scale", scale, "Whole pixels per pixel")
      ->check(CLI::Range(1, 16))
      ->capture_default_str();
  if (const auto code = parseToolLine(app, argc, argv)) return *code;
  // Checked before the picture is read or the output opened, so a wrong name touches no file.
  if (!hasExtension(output, ".png")) failUsage("-o takes a .png file, not \"" + output + "\"");

  bootToolMachine(1);
  // The rows themselves land in the global picture, which the loop below reads; the report is
  // asked only for the error.
  const PictureFileReport report = readPictureFile(path);
  if (report.error) failFile(path + ": " + programMessage(report.error));

  // The output size comes from here: 640 x 350 at 4:3 and scale 2 leaves as 1280 x 960.
  ScaledRows rows(kPictureColumns, kPictureRows, aspect == "4:3", scale);
  PngStream png(output, rows.outWidth(), rows.outHeight(), PngStream::Kind::EgaColours);
  std::uint8_t line[kPictureColumns];
  for (int y = 0; y < kPictureRows; ++y) {
    // Rows from linesDone on have no stored data to unpack, so the null pointer turns them into
    // colour 0: with linesDone 100, rows 100 to 349 are black.
    const PictureRow* stored = y < picture.linesDone ? picture.rows[y] : nullptr;
    for (int x = 0; x < kPictureColumns; ++x)
      line[x] = stored ? static_cast<std::uint8_t>(pixelColour(*stored, x)) : 0;
    // One unpacked row is held at a time; line is refilled for the next.
    rows.push(line, png);
  }
  png.finish();
  return exitcode::kDone;
}

}  // namespace tools
