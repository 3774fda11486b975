// The text screens of the running program: the status screen, the main menu and its keys, the
// help and about boxes on F1 and F10 from every kind of key wait, and the error box.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_support.h"

namespace e2e {
namespace {

using ProgramScreens = TrolldypRun;

// The bar on menu item `item` (0..5): 27 cells from column 7 in black on cyan; the other items
// in the menu's white on blue.
void expectBarOn(const Dump& d, int item) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(d.allAttr(7, 7 + i, 27, i == item ? 0x30 : 0x1F));
    EXPECT_EQ(d.attr(6, 7 + i), 0x1F);
    EXPECT_EQ(d.attr(34, 7 + i), 0x1F);
  }
}

TEST_F(ProgramScreens, StatusScreenOfTheDefaultPicture) {
  const RunResult r = runScript(std::string(kAfterAbout) + "{dump s.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump d(path("s.json"));
  EXPECT_EQ(d.mode(), 3);
  EXPECT_EQ(d.json()["rows"], 25);
  EXPECT_EQ(d.json()["cursor"]["visible"], false);
  EXPECT_EQ(d.row(1).rfind(" TROLLDYP v2.01", 0), 0u);
  EXPECT_NE(d.row(1).find("10/8-1992"), std::string::npos);
  EXPECT_TRUE(d.allAttr(1, 1, 80, 0x1F));
  // The shade around the menu and the panel.
  EXPECT_EQ(d.text(1, 2, 80), repeated("░", 80));
  EXPECT_EQ(d.text(40, 17, 41), repeated("░", 41));
  for (int y = 2; y <= 25; ++y) EXPECT_TRUE(d.allAttr(40, y, 13, 0x1F)) << y;
  // The panel: open to the right and at the bottom.
  EXPECT_EQ(d.text(52, 18, 29), "░┌" + repeated("─", 27));
  const char* const lines[] = {
      "Maks iterasjoner: 320", "X1 : -2.11",   "X2 : 1.12", "Y1 : -1.25", "Y2 : 1.25",
      "Linjer: 0/350 (0.00%)", "Tid: 00:00:00"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(d.text(52, 19 + i, 2), "░│");
    EXPECT_EQ(d.text(54, 19 + i, 27),
              std::string(lines[i]) + std::string(27 - std::string(lines[i]).size(), ' '));
    EXPECT_TRUE(d.allAttr(53, 19 + i, 28, 0x1F));
  }
}

TEST_F(ProgramScreens, MenuKeysMoveTheBarAndLettersRunTheirCommands) {
  const std::string script =
      std::string(kAfterAbout) +
      "{dump m0.json}{Up}{dump m1.json}{Down}{Down}{dump m2.json}{End}{dump m3.json}"
      "{Down}{dump m4.json}{Home}{dump m5.json}{PgDn}{dump m6.json}{PgUp}{dump m7.json}"
      "{Esc}5å{F2}{Ins}{dump m8.json}"
      "r{dump m9.json}L{dump e.json}x{Enter}{dump e2.json}{Esc}{dump m10.json}A";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const Dump m0(path("m0.json"));
  // The framed menu (5, 5)-(35, 14) with its title, the items from row 7.
  EXPECT_EQ(m0.text(5, 5, 31), "╔═══════════ MENY ════════════╗");
  EXPECT_EQ(m0.text(5, 14, 31), "╚═════════════════════════════╝");
  EXPECT_TRUE(m0.allAttr(5, 5, 31, 0x1F));
  EXPECT_EQ(m0.text(6, 6, 29), std::string(29, ' '));
  const char* const items[] = {"Hent bilde fra disk",         "Vis nåværende bilde",
                               "Lagre bilde på disk",         "Resett til utgangspunktet",
                               "Nye verdier (maxiter/koord)", "Avslutt programmet"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m0.text(5, 7 + i, 2), "║ ");
    EXPECT_EQ(m0.row(7 + i, 7).substr(0, std::string(items[i]).size()), items[i]);
  }
  EXPECT_EQ(m0.text(6, 13, 29), std::string(29, ' '));

  const struct {
    const char* file;
    int bar;
  } bars[] = {{"m0.json", 0}, {"m1.json", 0}, {"m2.json", 2}, {"m3.json", 5},
              {"m4.json", 5}, {"m5.json", 0}, {"m6.json", 5}, {"m7.json", 0},
              {"m8.json", 0}, {"m9.json", 3}, {"m10.json", 2}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.file);
    expectBarOn(Dump(path(b.file)), b.bar);
  }
  // Esc, a digit, å and other keys change nothing at all.
  EXPECT_TRUE(sameScreen(Dump(path("m8.json")), Dump(path("m7.json"))));

  // L runs the save command at once, which refuses a picture without rows; only Esc closes the
  // error box, whose frame is 17 columns wider than the message.
  for (const char* file : {"e.json", "e2.json"}) {
    SCOPED_TRACE(file);
    const Dump e(path(file));
    EXPECT_EQ(e.text(2, 2, 50), "╔═════════════════════ FEIL ═════════════════════╗");
    EXPECT_EQ(e.text(2, 3, 50), "║ Deler av bildet må først genereres. Trykk ESC  ║");
    EXPECT_EQ(e.cell(2, 4), "╚");
    EXPECT_EQ(e.cell(51, 4), "╝");
    EXPECT_TRUE(e.allAttr(2, 2, 50, 0x47));
    EXPECT_TRUE(e.allAttr(3, 3, 48, 0x4F));
  }
}

TEST_F(ProgramScreens, HelpAndAboutBoxesOpenOverEachOtherAndNotOverThemselves) {
  const std::string script =
      "{dump a0.json}{F1}{dump a1.json}{Esc}{dump a2.json}{Esc}{dump m.json}"
      "{F1}{dump h1.json}{F1}{dump h2.json}"
      "{F1}{F10}{dump h3.json}{Esc}{dump h4.json}"
      "{F10}{dump b1.json}{F10}{dump b2.json}{F10}{F1}{dump b3.json}x{dump b4.json}A";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const Dump a0(path("a0.json"));
  // The about box of the start: (14, 7)-(66, 22), no title, the name line in yellow.
  const std::string aboutTop = "╔" + repeated("═", 51) + "╗";
  const std::string helpTop = "╔" + repeated("═", 22) + " HJELP " + repeated("═", 22) + "╗";
  EXPECT_EQ(a0.text(14, 7, 53), aboutTop);
  EXPECT_EQ(a0.text(15, 9, 51), std::string(18, ' ') + "TROLLDYP v2.01" + std::string(19, ' '));
  EXPECT_TRUE(a0.allAttr(33, 9, 14, 0x5E));
  EXPECT_EQ(a0.text(15, 11, 51), "   Program for utforsking av Mandelbrot-mengden.   ");
  EXPECT_TRUE(a0.allAttr(15, 11, 51, 0x5F));
  std::string credits;
  for (int y = 14; y <= 17; ++y) credits += a0.row(y, 15);
  EXPECT_NE(credits.find("10/8-1992"), std::string::npos);
  EXPECT_EQ(a0.text(15, 20, 51), std::string(19, ' ') + "Trykk en tast" + std::string(19, ' '));
  EXPECT_TRUE(a0.allAttr(34, 20, 13, 0xDF));

  // Help over the about box of the start. Esc closes the help box; the about box gets F1 back
  // from its key read, and that closes it as well.
  const Dump a1(path("a1.json"));
  EXPECT_EQ(a1.text(11, 5, 53), helpTop);
  EXPECT_EQ(a1.text(64, 7, 3), "══╗");  // the about box's corner, beside the help box

  const Dump h1(path("h1.json"));
  EXPECT_EQ(h1.text(11, 5, 53), helpTop);
  EXPECT_EQ(h1.text(12, 7, 51), "      Tastekoder som gjelder på grafikkskjerm      ");
  EXPECT_TRUE(h1.allAttr(18, 7, 39, 0x71));
  const char* const helpLines[] = {
      "ESC      - Til menyen.                   ", "Return   - Til menyen. Registrer zoom    ",
      "← → ↑ ↓  - Flytt zoomvindu               ", "           (Scroll lock - store steg)    ",
      "+ -      - Endre zoomvinduets størrelse  ", "B        - Black & White (bryter)        ",
      "H        - Skjul zoomvindu (Hide)        ", "D        - Send bildet til IBM Graphics- ",
      "           kompatibel skriver. (Dump)    "};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(h1.text(12, 9 + i, 51), "     " + std::string(helpLines[i]) + "     ") << i;
    EXPECT_TRUE(h1.allAttr(12, 9 + i, 51, 0x70)) << i;
  }
  EXPECT_EQ(h1.text(12, 19, 51), std::string(19, ' ') + "Trykk en tast" + std::string(19, ' '));
  EXPECT_TRUE(h1.allAttr(31, 19, 13, 0xF0));

  // F1 in the help box opens no second help box; its key closes the box.
  const Dump m(path("m.json"));
  for (const char* back : {"a2.json", "h2.json", "h4.json", "b2.json", "b4.json"}) {
    SCOPED_TRACE(back);
    EXPECT_TRUE(sameScreen(Dump(path(back)), m));
  }
  // F10 in the help box shows the about box over it.
  const Dump h3(path("h3.json"));
  EXPECT_EQ(h3.text(11, 5, 3), "╔══");
  EXPECT_EQ(h3.text(14, 7, 53), aboutTop);
  EXPECT_EQ(h3.text(15, 9, 51), a0.text(15, 9, 51));
  // F10 in the about box opens no second about box; F1 there shows help over it.
  const Dump b1(path("b1.json"));
  EXPECT_EQ(b1.text(14, 7, 53), a0.text(14, 7, 53));
  const Dump b3(path("b3.json"));
  EXPECT_EQ(b3.text(11, 5, 53), h1.text(11, 5, 53));
  EXPECT_EQ(b3.text(64, 7, 3), "══╗");  // the about box's top right, beside the help box
}

TEST_F(ProgramScreens, HotkeysWorkInTheErrorBoxAndTheSaveQuestionButNotOnTheGraphicsScreen) {
  const std::string script = std::string(kAfterAbout) +
                             "L{F1}{dump e1.json}{Esc}{F10}{dump e2.json}{Esc}{dump e3.json}{Esc}" +
                             kFirstRowOnly +
                             "{dump g1.json}{F1}{F10}{dump g2.json}{Esc}"
                             "A{F1}{dump q1.json}{Esc}{dump q2.json}N";
  const RunResult r = runScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const Dump e1(path("e1.json")), e2(path("e2.json")), e3(path("e3.json"));
  EXPECT_EQ(e1.text(11, 5, 53), "╔" + repeated("═", 22) + " HJELP " + repeated("═", 22) + "╗");
  EXPECT_EQ(e1.text(2, 3, 22), "║ Deler av bildet må f");
  EXPECT_EQ(e2.text(14, 7, 3), "╔══");
  EXPECT_EQ(e2.text(15, 9, 51), std::string(18, ' ') + "TROLLDYP v2.01" + std::string(19, ' '));
  EXPECT_EQ(e3.text(2, 3, 22), "║ Deler av bildet må f");
  EXPECT_EQ(e3.text(11, 5, 3), "░░░");

  const Dump g1(path("g1.json")), g2(path("g2.json"));
  EXPECT_EQ(g1.mode(), 16);
  EXPECT_EQ(g2.mode(), 16);
  EXPECT_EQ(g2.pixelRows(), g1.pixelRows());

  const Dump q1(path("q1.json")), q2(path("q2.json"));
  EXPECT_EQ(q1.text(11, 5, 3), "╔══");  // help over the question
  EXPECT_EQ(q2.text(10, 7, 43),
            "╔" + repeated("═", 13) + " VERIFISERING " + repeated("═", 14) + "╗");
  EXPECT_EQ(q2.text(11, 8, 37), " Bildet er ikke lagret. Lagre? (J/N) ");
  EXPECT_TRUE(q2.allAttr(10, 7, 43, 0x3E));
  EXPECT_TRUE(q2.allAttr(11, 8, 41, 0x3F));
}

}  // namespace
}  // namespace e2e
