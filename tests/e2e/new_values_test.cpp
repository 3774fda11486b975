// The new-values dialog, driven through the built binary with key scripts in a fresh folder each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

using NewValues = TrolldypRun;

std::string panelLine(const nlohmann::json& dump, int y) {
  std::string line = dumpText(dump, 54, y, 27);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The window (30, 4)-(71, 16), its interior from (31, 5): labels and fields at their cells of the
// interior, the fields right-aligned, the first one being edited in the field attribute.
TEST_F(NewValues, TheDialogLaysOutItsLabelsAndFields) {
  const RunResult r = runScript("{Esc}N{dump d.json}{Esc}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto d = readJson(path("d.json"));
  EXPECT_NE(dumpRow(d, 4).find(" NYE VERDIER "), std::string::npos);
  EXPECT_EQ(dumpText(d, 30, 4, 1), "╔");
  EXPECT_EQ(dumpText(d, 71, 16, 1), "╝");
  const struct {
    int x, y;  // in the interior
    const char* text;
  } cells[] = {
      {2, 2, "Maks iterasjoner:"},
      {20, 2, " 320"},
      {2, 4, "X-koordinater"},
      {13, 5, "Fra  :"},
      {20, 5, "               -2.11"},
      {13, 6, "Til  :"},
      {20, 6, "                1.12"},
      {2, 8, "Y-koordinater"},
      {13, 9, "Fra  :"},
      {20, 9, "               -1.25"},
      {13, 10, "Til  :"},
      {20, 10, "                1.25"},
  };
  for (const auto& c : cells)
    EXPECT_EQ(dumpTextLike(d, 30 + c.x, 4 + c.y, c.text), c.text) << c.text;
  for (int x = 50; x < 54; ++x) EXPECT_EQ(dumpAttr(d, x, 6), 0x07) << x;
  for (int x = 50; x < 70; ++x) EXPECT_EQ(dumpAttr(d, x, 9), 0x3F) << x;
  EXPECT_EQ(dumpAttr(d, 70, 9), 0x3F);
  EXPECT_EQ(d["cursor"]["x"], 50);
  EXPECT_EQ(d["cursor"]["y"], 6);
  EXPECT_EQ(d["cursor"]["visible"], true);
}

// Ways of leaving the dialog that change nothing: the picture keeps its rows and values.
TEST_F(NewValues, EscAfterChangesAndEnterThroughUnchangedKeepThePicture) {
  const struct {
    const char* what;
    const char* keys;
  } cases[] = {
      {"Esc after changes", "{Ctrl-Y}500{Enter}{Ctrl-Y}-1{Enter}{Esc}"},
      {"Enter through all five", "{Enter}{Enter}{Enter}{Enter}{Enter}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // N to the question the dialog asks first, about the one computed row.
    const RunResult r =
        runScript(std::string("{Esc}V{poll 1}{Esc}{Esc}NN") + c.keys + "{dump s.json}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = readJson(path("s.json"));
    EXPECT_EQ(panelLine(s, 19), "Maks iterasjoner: 320");
    EXPECT_EQ(panelLine(s, 20), "X1 : -2.11");
    EXPECT_EQ(panelLine(s, 21), "X2 : 1.12");
    EXPECT_EQ(panelLine(s, 24), "Linjer: 1/350 (0.29%)");
  }
}

// After a zoom the edges are doubles that 16 digits do not give back; Enter through the dialog
// keeps them exactly: a save before and a save after are the same file.
TEST_F(NewValues, EnterThroughAfterAZoomKeepsTheExactWindow) {
  const RunResult r = runScript(
      "{Esc}V{Right}{Up}-{Enter}N"            // zoom in and commit it, N to the save question
      "V{poll 1}{Esc}{Esc}Lz1{Enter}"         // compute a row and save it
      "N{Enter}{Enter}{Enter}{Enter}{Enter}"  // the dialog, nothing typed
      "L{Ctrl-Y}z2{Enter}{dump s.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes before = readBytes(path("Z1.TDP"));
  const Bytes after = readBytes(path("Z2.TDP"));
  ASSERT_GT(before.size(), kFileHeaderSize);
  EXPECT_EQ(after, before);
  EXPECT_EQ(panelLine(readJson(path("s.json")), 24), "Linjer: 1/350 (0.29%)");

  const FileHeader h = parseHeader(before);
  EXPECT_NE(h.xMin, -2.11);
  int lostInText = 0;
  for (double edge : {h.xMin, h.xMax, h.yMin, h.yMax}) {
    char text[32];
    std::snprintf(text, sizeof text, "%.16g", edge);
    lostInText += std::strtod(text, nullptr) != edge;
  }
  EXPECT_GT(lostInText, 0)
      << "the zoomed window should hold an edge that 16 digits do not give back";
}

// A new iteration limit alone resets the picture: no rows, no time, no file name (the save prompt
// comes up empty), the window as it was, the new limit.
TEST_F(NewValues, ANewLimitAloneResetsThePicture) {
  const RunResult r = runScript(
      "{Esc}V{poll 1}{Esc}{Esc}Lkeep{Enter}"
      "N{Ctrl-Y}500{Enter}{PgDn}{dump s.json}"
      "V{poll 1}{Esc}{Esc}L{dump p.json}{Esc}AN");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto s = readJson(path("s.json"));
  const std::vector<std::string> expected = {
      "Maks iterasjoner: 500", "X1 : -2.11",   "X2 : 1.12", "Y1 : -1.25", "Y2 : 1.25",
      "Linjer: 0/350 (0.00%)", "Tid: 00:00:00"};
  for (int y = 19; y <= 25; ++y) EXPECT_EQ(panelLine(s, y), expected[y - 19]);
  EXPECT_EQ(dumpText(readJson(path("p.json")), 11, 5, 23), " Angi filnavn:         ");
}

// A left edge equal to the right edge is taken as it is: every column of a row is the same point.
TEST_F(NewValues, AnEqualLeftAndRightEdgeIsAccepted) {
  const RunResult r = runScript(
      "{Esc}N{Down}{Down}{Ctrl-Y}-2.11{PgDn}{dump s.json}V{poll 3}{Esc}H{dump g.json}{Esc}AN");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto s = readJson(path("s.json"));
  EXPECT_EQ(panelLine(s, 20), "X1 : -2.11");
  EXPECT_EQ(panelLine(s, 21), "X2 : -2.11");
  EXPECT_EQ(panelLine(s, 19), "Maks iterasjoner: 320");
  const auto g = readJson(path("g.json"));
  for (int row = 0; row < 3; ++row) {
    const std::string pixels = g["pixels"][row].get<std::string>();
    EXPECT_EQ(pixels, std::string(640, pixels[0])) << row;
  }
}

}  // namespace
}  // namespace e2e
