// The zoom window and the printer dump in the running program: the window that Return makes,
// the size limits, Esc, the hidden marks, black and white, and the printer stream of a black and
// of a computed screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "e2e/program_support.h"

namespace e2e {
namespace {

using ProgramZoom = TrolldypRun;

// The value of a panel line "X1 : …" of a status screen.
double panelValue(const Dump& d, int row) { return std::strtod(d.row(row, 59).c_str(), nullptr); }

TEST_F(ProgramZoom, ReturnAtOnceZoomsIntoTheCentreByThirtyTwo) {
  const RunResult r =
      runScript(std::string(kAfterAbout) + kFirstRowOnly + "{Enter}N{dump z.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");  // the save question came once, before the zoom; quitting asked nothing
  const Dump z(path("z.json"));
  EXPECT_EQ(z.mode(), 3);
  const double x1 = panelValue(z, 20), x2 = panelValue(z, 21), y1 = panelValue(z, 22),
               y2 = panelValue(z, 23);
  EXPECT_NEAR((x1 + x2) / 2, -0.495, 1e-15);
  EXPECT_NEAR((y1 + y2) / 2, 0.0, 1e-15);
  EXPECT_NEAR(x2 - x1, 3.23 / 32, 1e-15);
  EXPECT_NEAR(y2 - y1, 2.5 / 32, 1e-15);
  EXPECT_EQ(z.row(19, 54), "Maks iterasjoner: 320");
  EXPECT_EQ(z.row(24, 54), "Linjer: 0/350 (0.00%)");
  EXPECT_EQ(z.row(25, 54), "Tid: 00:00:00");
  // The menu is open again, with the bar on "Vis nåværende bilde".
  EXPECT_TRUE(z.allAttr(7, 8, 27, 0x30));
}

TEST_F(ProgramZoom, PlusAndMinusStopAtTheirLimits) {
  // + until the rectangle is the whole screen wide, then − until it is two steps wide.
  const std::string script = std::string(kAfterAbout) + kFirstRowOnly + repeated("+", 330) +
                             "{Enter}N{dump wide.json}" + kFirstRowOnly + repeated("-", 12) +
                             "{Enter}N{dump narrow.json}A";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump wide(path("wide.json")), narrow(path("narrow.json"));
  const double wideWidth = panelValue(wide, 21) - panelValue(wide, 20);
  EXPECT_NEAR(wideWidth, 3.23, 1e-12);  // 640 steps of the default window
  EXPECT_NEAR(panelValue(narrow, 21) - panelValue(narrow, 20), 2 * wideWidth / 640, 1e-15);
  EXPECT_NEAR(panelValue(wide, 23) - panelValue(wide, 22), 2.5, 1e-12);
}

TEST_F(ProgramZoom, MovesStopAtTheEdgesOfTheWindow) {
  const double dx = 3.23 / 640;
  const struct {
    const char* name;
    std::string keys;
    double centreX;
  } cases[] = {
      {"Left with the centre on xMin", "{Home}{Left}", -2.11},
      {"Left one step inside xMin", "{Home}{Right}{Left}", -2.11},
      {"large right ten steps from xMax", "{End}" + repeated("{Left}", 10) + "{ScrollLock}{Right}",
       1.12 - 10 * dx},
      {"large right twenty steps from xMax",
       "{End}" + repeated("{Left}", 20) + "{ScrollLock}{Right}", 1.12 - 5 * dx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r =
        runScript(std::string(kAfterAbout) + kFirstRowOnly + c.keys + "{Enter}N{dump z.json}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Dump z(path("z.json"));
    EXPECT_NEAR((panelValue(z, 20) + panelValue(z, 21)) / 2, c.centreX, 1e-12);
    EXPECT_NEAR(panelValue(z, 21) - panelValue(z, 20), 20 * dx, 1e-14);
  }
}

TEST_F(ProgramZoom, EscAfterMovingKeepsThePictureAndAsksNothing) {
  const std::string script =
      std::string(kAfterAbout) + kFirstRowOnly +
      "{Left}++{Up}{Home}{PgUp}{ScrollLock}{Right}{Down}-{Esc}{dump e.json}AN";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Dump e(path("e.json"));
  EXPECT_EQ(e.mode(), 3);
  EXPECT_EQ(e.json()["scrollLock"], true);
  const char* const lines[] = {
      "Maks iterasjoner: 320", "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25", "Y2 : 1.25",
      "Linjer: 1/350 (0.29%)"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e.row(19 + i, 54), lines[i]);
  EXPECT_EQ(e.text(5, 5, 1), "╔");  // the menu, not the save question
  EXPECT_EQ(e.row(8, 11).find("Bildet er ikke lagret"), std::string::npos);
}

TEST_F(ProgramZoom, HideAndBlackAndWhite) {
  const std::string script =
      std::string(kAfterAbout) + kFirstRowOnly +
      "{dump g1.json}h{dump g2.json}H{dump g3.json}b{dump g4.json}B{dump g5.json}{Esc}AN";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump g1(path("g1.json")), g2(path("g2.json")), g3(path("g3.json")), g4(path("g4.json")),
      g5(path("g5.json"));
  for (const Dump* g : {&g1, &g2, &g3, &g4, &g5}) EXPECT_EQ(g->mode(), 16);
  // Below the first row the screen is black; the marks show there in colour 15, and only there.
  const std::string black(640, '0');
  int marks = 0;
  for (int y = 1; y < 350; ++y) {
    EXPECT_EQ(g2.pixelRows()[y], black) << y;
    if (g1.pixelRows()[y] == black) continue;
    for (int x = 0; x < 640; ++x)
      if (g1.pixel(x, y) != 0) {
        ++marks;
        EXPECT_EQ(g1.pixel(x, y), 15);
        EXPECT_TRUE(x >= 309 && x <= 329 && y >= 168 && y <= 179) << x << ", " << y;
      }
  }
  EXPECT_EQ(marks, 32);
  EXPECT_EQ(g2.pixelRows()[0], g1.pixelRows()[0]);
  EXPECT_EQ(g3.pixelRows(), g1.pixelRows());
  // Black and white changes the palette, not the colour numbers.
  const std::vector<int> defaults = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(g1.json()["palette"].get<std::vector<int>>(), defaults);
  EXPECT_EQ(g4.json()["palette"].get<std::vector<int>>(),
            (std::vector<int>{0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(g4.pixelRows(), g1.pixelRows());
  EXPECT_EQ(g5.json()["palette"].get<std::vector<int>>(), defaults);
}

TEST_F(ProgramZoom, PrintingABlackScreenGivesSolidBands) {
  // The zoom into the main cardioid stays inside the set: its first row is black like the rows
  // not computed yet.
  const std::string script =
      std::string(kAfterAbout) + kFirstRowOnly + "{Enter}N" + kFirstRowOnly + "D{Esc}AN";
  const RunResult r = runScript(script, {"--printer", "OUT.PRN"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::uint8_t> bytes = readBytes(path("OUT.PRN"));
  ASSERT_EQ(bytes.size(), 28748u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<std::uint8_t>{0x0D, 0x0A, 0x0A, 0x1B, 0x41, 0x08, 0x1B, 0x32}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 8, bytes.end()),
            (std::vector<std::uint8_t>{0x1B, 0x41, 0x0C, 0x1B, 0x32, 0x0D, 0x0A, 0x0A}));
  for (int band = 0; band < 44; ++band) {
    SCOPED_TRACE(band);
    const auto start = bytes.begin() + 8 + band * 653;
    EXPECT_EQ(std::vector<std::uint8_t>(start, start + 11),
              (std::vector<std::uint8_t>{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x1B, 0x4C, 0x80,
                                         0x02}));
    EXPECT_EQ(std::count(start + 11, start + 651, band == 43 ? 0xFC : 0xFF), 640);
    EXPECT_EQ(start[651], 0x0D);
    EXPECT_EQ(start[652], 0x0A);
  }
}

TEST_F(ProgramZoom, PrintingAComputedScreenFollowsItsPixels) {
  // A hundred rows of the default picture, the marks hidden, then the dump.
  const std::string script = std::string(kAfterAbout) + "V{poll 100}{Esc}h{dump p.json}D{Esc}AN";
  const RunResult r = runScript(script, {"--printer", "OUT.PRN"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump p(path("p.json"));
  ASSERT_EQ(p.mode(), 16);
  const std::vector<std::uint8_t> bytes = readBytes(path("OUT.PRN"));
  EXPECT_EQ(bytes, printerStreamOf(p));
  // The computed bands hold columns without dots, solid columns and mixed ones.
  int blank = 0, solid = 0, mixed = 0;
  for (int band = 0; band < 12; ++band)
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t byte = bytes[8 + band * 653 + 11 + x];
      (byte == 0x00 ? blank : byte == 0xFF ? solid : mixed)++;
    }
  EXPECT_GT(blank, 0);
  EXPECT_GT(solid, 0);
  EXPECT_GT(mixed, 0);
}

}  // namespace
}  // namespace e2e
