// trolldyp printout: the program's printout of a screen lands on the sheet with exactly that
// screen's black pixels as dots; the printer's other commands, sheets, files and faults.
#include <nlohmann/json.hpp>

#include "tools/printer_stream.h"
#include "tools/sheet_output.h"
#include "tools/tools_support.h"

namespace tooltest {
namespace {

using tools::Dot;
using tools::kUnitsPerInch;

class Printout : public ToolRun {
 protected:
  tools::Printout print(const Bytes& stream) {
    return tools::printStream(stream.data(), stream.size(), tools::paperA4(),
                              [](std::uint8_t) { return kGlyph; });
  }
  static inline const std::uint8_t kGlyph[8] = {0x80, 0, 0, 0, 0, 0, 0, 0x01};
};

std::vector<std::pair<int, int>> positions(const std::vector<Dot>& dots) {
  std::vector<std::pair<int, int>> out;
  for (const Dot& dot : dots) out.emplace_back(dot.x, dot.y);
  std::sort(out.begin(), out.end());
  return out;
}

constexpr int kMargin = kUnitsPerInch / 4;

// The zoom window's D prints the graphics screen: every black pixel is a dot, 120 to the inch
// across and 72 down, seven blanks in from the margin, below the two line feeds it starts with.
// (The rectangle's corner marks are hidden with H: they are drawn only while a key is awaited,
// so they are on the dumped screen but never on the printed one.)
TEST_F(Printout, TheProgramsPrintoutHasADotForEveryBlackPixel) {
  const e2e::RunResult r = runScript("{Esc}VHD{dump g.json}{Esc}AN");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes stream = file("LPT1.PRN");
  ASSERT_EQ(stream.size(), 28748u);
  const Indices screen = dumpIndices(e2e::readJson(path("g.json")));
  const int x0 = kMargin + 7 * kUnitsPerInch / 10, y0 = kMargin + 2 * kUnitsPerInch / 6;
  std::vector<Dot> expected;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (screen[y][x] == 0)
        expected.push_back(Dot{x0 + x * kUnitsPerInch / 120, y0 + y * kUnitsPerInch / 72});
  ASSERT_GT(expected.size(), 10000u);

  const tools::Printout printed = print(stream);
  EXPECT_EQ(printed.warnings, std::vector<std::string>{});
  ASSERT_EQ(printed.sheets.size(), 1u);
  EXPECT_EQ(positions(printed.sheets[0].dots), positions(expected));

  // The sheet at 300 dpi: A4, ink at the dots, white away from them.
  const e2e::RunResult png = run({"printout", "LPT1.PRN", "-o", "sheet.png"});
  ASSERT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(png.err, "");
  std::string error;
  const auto frame = png::readPng(path("sheet.png").string(), error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->width, 2480);
  EXPECT_EQ(frame->height, 3508);
  for (std::size_t i = 0; i < expected.size(); i += 97) {
    const Dot& dot = expected[i];
    EXPECT_LT(frame->at(dot.x * 300 / kUnitsPerInch, dot.y * 300 / kUnitsPerInch).r, 64);
  }
  EXPECT_EQ(frame->at(100, 100).r, 255);
  EXPECT_EQ(frame->at(2400, 3400).r, 255);

#ifdef TROLLDYP_HAVE_PDF
  const e2e::RunResult pdf = run({"printout", "LPT1.PRN", "-o", "sheet.pdf", "--paper", "letter"});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  const std::string text = e2e::readText(path("sheet.pdf"));
  EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
  EXPECT_NE(text.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
#endif
}

// Densities, line spacings, text, and the positions they give.
TEST_F(Printout, CommandsMoveTheHeadByTheirRealDistances) {
  const Bytes stream = {
      0x1B, 'K',  2,   0,  0x80, 0x01,        // 60 dpi: top pin, then bottom pin
      0x1B, 'Z',  1,   0,  0x80,              // 240 dpi
      '\r', 0x1B, '3', 54, '\n',              // 54/216 inch
      0x1B, 'L',  1,   0,  0x40,              // 120 dpi, second pin
      0x1B, 'J',  108,                        // half an inch, no carriage return
      0x1B, 'Y',  1,   0,  0x80,              // 120 dpi
      '\r', 0x1B, 'A', 24, 0x1B, '2',  '\n',  // 24/72 inch
      'A',  ' ',  'B',                        // text: the test glyph's two dots
  };
  const tools::Printout printed = print(stream);
  EXPECT_EQ(printed.warnings, std::vector<std::string>{});
  ASSERT_EQ(printed.sheets.size(), 1u);
  const int pin = kUnitsPerInch / 72;
  const int y1 = kMargin + kUnitsPerInch / 4, y2 = y1 + kUnitsPerInch / 2,
            y3 = y2 + kUnitsPerInch / 3;
  const int afterL = kMargin + kUnitsPerInch / 120;
  const std::vector<Dot> expected = {
      {kMargin, kMargin},
      {kMargin + kUnitsPerInch / 60, kMargin + 7 * pin},
      {kMargin + kUnitsPerInch / 30, kMargin},
      {kMargin, y1 + pin},
      {afterL, y2},
      {kMargin, y3},
      {kMargin + 7 * kUnitsPerInch / 80, y3 + 7 * pin},
      {kMargin + kUnitsPerInch / 5, y3},
      {kMargin + kUnitsPerInch / 5 + 7 * kUnitsPerInch / 80, y3 + 7 * pin},
  };
  EXPECT_EQ(positions(printed.sheets[0].dots), positions(expected));
}

// FF ejects the sheet, and so does a line feed that leaves no room on it; the files are
// OUT-1.png, OUT-2.png, ... (OUT.png alone for one sheet) or the pages of one PDF.
TEST_F(Printout, FormFeedsAndFullSheetsStartNewSheets) {
  Bytes stream = {0x1B, 'K', 1, 0, 0xFF, '\f', 0x1B, 'K', 1, 0, 0xFF, '\f', '\f'};
  // Then 66 lines of 1/6 inch: A4's 11.69 inches less the margins hold 67 of them.
  for (int i = 0; i < 70; ++i) stream.insert(stream.end(), {0x1B, 'K', 1, 0, 0x80, '\r', '\n'});
  const tools::Printout printed = print(stream);
  ASSERT_EQ(printed.sheets.size(), 5u);
  EXPECT_EQ(printed.sheets[0].dots.size(), 8u);
  EXPECT_EQ(printed.sheets[1].dots.size(), 8u);
  EXPECT_EQ(printed.sheets[2].dots.size(), 0u);
  EXPECT_EQ(printed.sheets[3].dots.size(), 67u);
  EXPECT_EQ(printed.sheets[4].dots.size(), 3u);
  EXPECT_EQ(printed.sheets[4].dots[0].y, kMargin);

  e2e::writeBytes(path("many.prn"), stream);
  const e2e::RunResult png = run({"printout", "many.prn", "-o", "out/sheet.PNG", "--dpi", "50"});
  EXPECT_EQ(png.exitCode, 1);  // no such folder
  std::filesystem::create_directory(path("out"));
  ASSERT_EQ(run({"printout", "many.prn", "-o", "out/sheet.PNG", "--dpi", "50"}).exitCode, 0);
  EXPECT_EQ(e2e::folderNames(path("out")),
            (std::vector<std::string>{"sheet-1.PNG", "sheet-2.PNG", "sheet-3.PNG", "sheet-4.PNG",
                                      "sheet-5.PNG"}));
#ifdef TROLLDYP_HAVE_PDF
  ASSERT_EQ(run({"printout", "many.prn", "-o", "out/sheets.pdf"}).exitCode, 0);
  const std::string pdf = e2e::readText(path("out/sheets.pdf"));
  EXPECT_NE(pdf.find("/Count 5"), std::string::npos);
#endif
}

// The sheets' files sort in sheet order: numbered with as many digits as the last number; one
// sheet keeps the name as given.
TEST_F(Printout, SheetFilesSortInSheetOrder) {
  EXPECT_EQ(tools::sheetPath("out/a.b/sheet", 3, 12), "out/a.b/sheet-03");
  EXPECT_EQ(tools::sheetPath("sheet.png", 12, 12), "sheet-12.png");
  EXPECT_EQ(tools::sheetPath("sheet.png", 7, 100), "sheet-007.png");
  EXPECT_EQ(tools::sheetPath("sheet.png", 1, 1), "sheet.png");

  Bytes stream;
  for (int i = 0; i < 12; ++i) stream.insert(stream.end(), {0x1B, 'K', 1, 0, 0xFF, '\f'});
  e2e::writeBytes(path("twelve.prn"), stream);
  std::filesystem::create_directory(path("out"));
  ASSERT_EQ(run({"printout", "twelve.prn", "-o", "out/p.png", "--dpi", "50"}).exitCode, 0);
  std::vector<std::string> expected;
  for (int i = 1; i <= 12; ++i)
    expected.push_back((i < 10 ? "p-0" : "p-") + std::to_string(i) + ".png");
  EXPECT_EQ(e2e::folderNames(path("out")), expected);  // sorted by name

  e2e::writeBytes(path("one.prn"), Bytes{0x1B, 'K', 1, 0, 0xFF});
  ASSERT_EQ(run({"printout", "one.prn", "-o", "one.png", "--dpi", "50"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(path("one.png")));
}

// A printer file without a single dot (empty, or only paper moves) prints nothing: a message,
// exit code 1, no file.
TEST_F(Printout, NothingToPrintWritesNothing) {
  for (const Bytes& stream : {Bytes{}, Bytes{'\r', '\n', '\f', '\f'}}) {
    SCOPED_TRACE(stream.size());
    e2e::writeBytes(path("blank.prn"), stream);
    for (const char* output : {"blank.png", "blank.pdf"}) {
      const e2e::RunResult r = run({"printout", "blank.prn", "-o", output});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err,
                "trolldyp: printout: blank.prn: nothing to print (no dots in the printer file); "
                "nothing written\n");
    }
    EXPECT_EQ(e2e::folderNames(folder_), (std::vector<std::string>{"blank.prn"}));
  }
}

// Unknown sequences and cut-short graphics: a warning with the byte offset, the rest printed.
TEST_F(Printout, FaultsInTheStreamAreWarnedAboutAndTheRestPrinted) {
  const Bytes stream = {'\r', 0x1B, 'q', 0x1B, 'K', 1, 0, 0x80, 0x1B, 'L', 5, 0, 0x80, 0x80};
  e2e::writeBytes(path("bad.prn"), stream);
  const e2e::RunResult r = run({"printout", "bad.prn", "-o", "bad.png", "--dpi", "50"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(
      r.err,
      "trolldyp: printout: warning: bad.prn: unknown escape sequence ESC 'q' (1B 71) at byte "
      "offset 1 ignored\n"
      "trolldyp: printout: warning: bad.prn: ESC 'L' (1B 4C) graphics at byte offset 8: 5 columns "
      "announced, 2 in the stream\n");
  const tools::Printout printed = print(stream);
  ASSERT_EQ(printed.sheets.size(), 1u);
  EXPECT_EQ(printed.sheets[0].dots.size(), 3u);

  for (const Bytes& cut : {Bytes{0x1B}, Bytes{'A', 0x1B, 'K', 1}, Bytes{0x1B, 'A'}}) {
    const tools::Printout p = print(cut);
    EXPECT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("cut short"), std::string::npos) << p.warnings[0];
  }
}

TEST_F(Printout, BadCommandLinesAndFiles) {
  e2e::writeBytes(path("p.prn"), Bytes{'x'});
  const struct {
    std::vector<std::string> args;
    int code;
    const char* fault;
  } cases[] = {
      {{"printout", "p.prn"}, 2, "--output is required"},
      {{"printout", "p.prn", "-o", "p.jpg"}, 2, ".png or .pdf"},
      {{"printout", "p.prn", "-o", "p.png", "--dpi", "10"}, 2, "--dpi"},
      {{"printout", "p.prn", "-o", "p.png", "--paper", "a3"}, 2, "--paper"},
      {{"printout", "missing.prn", "-o", "p.png"}, 1, "cannot read missing.prn"},
      {{"printout", ".", "-o", "p.png"}, 1, "cannot read ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const e2e::RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
  }
  EXPECT_EQ(e2e::folderNames(folder_), (std::vector<std::string>{"p.prn"}));
  const e2e::RunResult help = run({"printout", "--help"});
  for (const char* option : {"--output", "--dpi", "--paper", "FILE.PRN"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tooltest
