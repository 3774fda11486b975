// What the page asks of the program's code about files, at any moment (each call stands alone
// and touches no machine): whether an uploaded file is a picture the load command would take,
// the DOS name it is stored under, and the printer file laid out on sheets by the tools' printer
// model, for the page to draw.

#include <emscripten.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/picture_file.h"
#include "frontend/render/font.h"
#include "platform/cp865.h"
#include "platform/dos.h"
#include "tools/printer_stream.h"

namespace {

constexpr std::size_t kNameLength = 8;

struct PageFilesState {
  std::string answer;                    // the text the last call returned
  std::vector<std::int32_t> printout;    // the sheets the last printout returned
  std::optional<render::Font> textFont;  // the printer's 8 × 8 glyphs, read at the first use
  bool fontTried = false;
};

PageFilesState state;

const std::uint8_t* printerGlyph(std::uint8_t character) {
  if (!state.fontTried) {
    state.fontTried = true;
    std::string error;
    for (const std::string& folder : render::defaultFontFolders()) {
      state.textFont = render::loadPsfFont(folder + "/" + render::kFontFiles[0], 8, error);
      if (state.textFont) break;
    }
  }
  return state.textFont ? state.textFont->glyph(character) : nullptr;
}

}  // namespace

extern "C" {

// The program's own message (UTF-8) that loading these bytes as a picture would give for their
// header (the load command's checks, in its order), or nullptr for a picture file.
EMSCRIPTEN_KEEPALIVE const char* trolldyp_check_picture(const std::uint8_t* bytes, int size) {
  const char* message = nullptr;
  if (size < int(kFileHeaderSize)) {
    message = msgBadFormat;
  } else {
    std::uint8_t header[kFileHeaderSize];
    std::memcpy(header, bytes, kFileHeaderSize);
    message = checkFileHeader(decodeFileHeader(header));
  }
  if (!message) return nullptr;
  state.answer = cp865::toUtf8(message);
  return state.answer.c_str();
}

// The DOS name (UTF-8) under which a picture uploaded as `name` is stored: its name part in upper
// case, without the characters DOS refuses, cut to 8 characters ("BILDE" when nothing is left),
// with the extension TDP.
EMSCRIPTEN_KEEPALIVE const char* trolldyp_upload_name(const char* name) {
  std::string stem = name;
  if (const auto slash = stem.find_last_of("/\\"); slash != std::string::npos)
    stem.erase(0, slash + 1);
  if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  std::string kept;
  std::size_t pos = 0;
  while (pos < stem.size() && kept.size() < kNameLength) {
    const auto c = cp865::decodeUtf8(stem, pos);
    if (!c) continue;
    const auto byte = cp865::fromUnicode(*c);
    if (!byte) continue;
    const auto single = dos::canonicalName(std::string(1, static_cast<char>(*byte)));
    if (single && single->size() == 1) kept += *single;
  }
  if (kept.empty()) kept = "BILDE";
  state.answer = cp865::toUtf8(kept + ".TDP");
  return state.answer.c_str();
}

// The printer file's bytes on sheets of A4 (or letter with `letter`), as the tools' printer model
// prints them: the width and height of the paper in 1/4320 inch, the diameter of a dot, the number
// of sheets, then each sheet's dot count followed by the centres (x, y) of its dots.
EMSCRIPTEN_KEEPALIVE const std::int32_t* trolldyp_printout(const std::uint8_t* bytes, int size,
                                                           int letter) {
  const tools::Paper paper = letter ? tools::paperLetter() : tools::paperA4();
  const tools::Printout printout =
      tools::printStream(bytes, std::size_t(size), paper, printerGlyph);
  std::vector<std::int32_t>& out = state.printout;
  out = {paper.width, paper.height, tools::kDotDiameter, std::int32_t(printout.sheets.size())};
  for (const tools::Sheet& sheet : printout.sheets) {
    out.push_back(std::int32_t(sheet.dots.size()));
    for (const tools::Dot& dot : sheet.dots) {
      out.push_back(dot.x);
      out.push_back(dot.y);
    }
  }
  return out.data();
}

}  // extern "C"
