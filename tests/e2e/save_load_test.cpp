// The save and load commands and the question before an unsaved picture is replaced, driven
// through the built binary with key scripts in a fresh folder each.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"

namespace e2e {
namespace {

using SaveLoad = TrolldypRun;

// The status panel's lines, rows 19 to 25 from column 54.
std::vector<std::string> panel(const nlohmann::json& dump) {
  std::vector<std::string> lines;
  for (int y = 19; y <= 25; ++y) {
    std::string line = dumpText(dump, 54, y, 27);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string> kDefaultPanelFull = {
    "Maks iterasjoner: 320",     "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25", "Y2 : 1.25",
    "Linjer: 350/350 (100.00%)",
};
std::vector<std::string> withoutTime(std::vector<std::string> lines) {
  lines.pop_back();
  return lines;
}

std::string errorLine(const std::string& message) { return " " + message + ". Trykk ESC"; }

// Computes the first row only and leaves the graphics screen: a picture to save, quickly.
constexpr const char* kOneRow = "V{poll 1}{Esc}{Esc}";

const std::vector<std::string> kDefaultPanelOneRow = {
    "Maks iterasjoner: 320", "X1 : -2.11", "X2 : 1.12", "Y1 : -1.25", "Y2 : 1.25",
    "Linjer: 1/350 (0.29%)",
};

// The rows as the screen shows them (the zoom window hidden with H) are what the file holds: the
// header with the picture's values, then the codec's own encoding of exactly those rows.
TEST_F(SaveLoad, SaveWritesTheHeaderAndTheEncodingOfTheRowsShown) {
  const struct {
    const char* render;
    int lines;
  } cases[] = {{"V", 350}, {"V{poll 1}{Esc}", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::filesystem::remove(path("TEST.TDP"));
    const RunResult r = runScript(std::string("{Esc}") + c.render +
                                  "H{dump g.json}{Esc}Ltest{Enter}{dump m.json}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;  // saved: quitting asks nothing
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folderNames(folder_), (std::vector<std::string>{"TEST.TDP", "g.json", "m.json"}));

    const Bytes file = readBytes(path("TEST.TDP"));
    ASSERT_GT(file.size(), kFileHeaderSize);
    HeaderValues expected;
    expected.linesDone = static_cast<std::int16_t>(c.lines);
    expected.timeUsed = parseHeader(file).timeUsed;
    EXPECT_EQ(Bytes(file.begin(), file.begin() + kFileHeaderSize), headerBytes(expected));

    const Bytes rows = dumpPictureRows(readJson(path("g.json")), c.lines);
    Codec codec;
    EXPECT_EQ(Bytes(file.begin() + kFileHeaderSize, file.end()), codec.encode(rows));
    EXPECT_EQ(panel(readJson(path("m.json")))[5], "Linjer: " + std::to_string(c.lines) + "/350 (" +
                                                      (c.lines == 1 ? "0.29" : "100.00") + "%)");
  }
}

// An existing file: the question; N back to the prompt with the name kept; Esc there ends the
// save with the file untouched and the picture unsaved; J overwrites it.
TEST_F(SaveLoad, AnExistingFileIsOverwrittenOnlyAfterJ) {
  writeBytes(path("TEST.TDP"), Bytes{'o', 'l', 'd'});
  const RunResult cancelled =
      runScript(std::string("{Esc}") + kOneRow +
                "Ltest{Enter}{dump q.json}N{dump p.json}{Enter}{Esc}{dump c.json}AN");
  ASSERT_EQ(cancelled.exitCode, 0) << cancelled.err;
  EXPECT_EQ(readBytes(path("TEST.TDP")), (Bytes{'o', 'l', 'd'}));

  const auto question = readJson(path("q.json"));
  EXPECT_NE(dumpRow(question, 7).find(" VERIFISERING "), std::string::npos);
  EXPECT_EQ(dumpText(question, 10, 7, 1), "╔");
  EXPECT_EQ(dumpText(question, 51, 9, 1), "╝");
  EXPECT_EQ(dumpTextLike(question, 11, 8, " Filen eksisterer. Overskriv? (J/N) "),
            " Filen eksisterer. Overskriv? (J/N) ");
  EXPECT_EQ(dumpTextLike(question, 11, 5, " Angi filnavn: test"), " Angi filnavn: test");

  const auto prompt = readJson(path("p.json"));
  EXPECT_EQ(dumpRow(prompt, 8).find("Overskriv"), std::string::npos);
  EXPECT_NE(dumpRow(prompt, 4).find(" LAGRING "), std::string::npos);
  EXPECT_EQ(dumpTextLike(prompt, 11, 5, " Angi filnavn: test    "), " Angi filnavn: test    ");
  EXPECT_EQ(dumpAttr(prompt, 26, 5), 0x07);
  EXPECT_EQ(prompt["cursor"]["x"], 26);
  EXPECT_EQ(prompt["cursor"]["y"], 5);
  EXPECT_EQ(dumpRow(readJson(path("c.json")), 5).find("Angi filnavn"), std::string::npos);

  const RunResult overwritten =
      runScript(std::string("{Esc}") + kOneRow + "Ltest{Enter}J{dump d.json}A");
  ASSERT_EQ(overwritten.exitCode, 0) << overwritten.err;
  const FileHeader header = parseHeader(readBytes(path("TEST.TDP")));
  EXPECT_EQ(std::memcmp(header.fileSignature, kFileSignature, kSignatureSize), 0);
  EXPECT_EQ(header.linesDone, 1);
}

TEST_F(SaveLoad, SavingWithoutRowsAsksForThemFirst) {
  const RunResult r = runScript("{Esc}L{dump e.json}{Esc}{dump m.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto box = readJson(path("e.json"));
  const std::string message = errorLine("Deler av bildet må først genereres");
  EXPECT_EQ(dumpTextLike(box, 3, 3, message), message);
  EXPECT_NE(dumpRow(box, 2).find(" FEIL "), std::string::npos);
  EXPECT_EQ(dumpText(box, 51, 2, 1), "╗");  // 34 characters: the right edge at 34 + 17
  EXPECT_EQ(dumpRow(box, 4).find("LAGRING"), std::string::npos);
  EXPECT_EQ(folderNames(folder_), (std::vector<std::string>{"e.json", "m.json"}));
}

// Only the name part of what was typed reaches the disk, in upper case with ".TDP", in the
// current folder; a name DOS refuses is reported as an open failure, and no file is made.
TEST_F(SaveLoad, TypedNamesBecomeFilesOfTheCurrentFolderOrAnOpenFailure) {
  const struct {
    const char* typed;
    const char* file;  // nullptr: refused
    const char* shown;
  } cases[] = {
      {"../up", "UP.TDP", nullptr}, {"b:x.dat", "X.TDP", nullptr}, {"  lead", "LEAD.TDP", nullptr},
      {"a*b", nullptr, " A*B.TDP"}, {"", nullptr, " .TDP"},        {"a b", nullptr, " A B.TDP"},
  };
  const auto parent = folder_ / "inner";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove_all(parent);
    std::filesystem::create_directory(parent);
    const auto savedFolder = folder_;
    folder_ = parent;
    const std::string start = std::string("{Esc}") + kOneRow + "L{Ctrl-Y}" + c.typed + "{Enter}";
    const RunResult r = c.file ? runScript(start + "A") : runScript(start + "{dump e.json}{Esc}AN");
    folder_ = savedFolder;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (c.file) {
      EXPECT_EQ(folderNames(parent), std::vector<std::string>{c.file});
      EXPECT_EQ(parseHeader(readBytes(parent / c.file)).linesDone, 1);
    } else {
      EXPECT_EQ(folderNames(parent), std::vector<std::string>{"e.json"});
      const auto box = readJson(parent / "e.json");
      const std::string message = errorLine("Feil under åpning av datafil");
      EXPECT_EQ(dumpTextLike(box, 3, 3, message), message);
      EXPECT_NE(dumpRow(box, 5).find(" LAGRER "), std::string::npos);
      EXPECT_EQ(dumpTextLike(box, 3, 6, std::string(c.shown) + " "), std::string(c.shown) + " ");
    }
    EXPECT_EQ(folderNames(folder_), std::vector<std::string>{"inner"});
  }
}

const HeaderValues kLoadedValues = [] {
  HeaderValues v;
  v.maxIter = 500;
  v.xMin = -1.5;
  v.xMax = 0.5;
  v.yMin = -1;
  v.yMax = 1;
  v.timeUsed = 65535;
  return v;
}();

// A version-2 and a version-0 file written here load their rows and header values; the status
// screen shows them, and the next showing draws the loaded rows.
TEST_F(SaveLoad, VersionTwoAndVersionZeroFilesLoad) {
  const struct {
    int version;
    int lines;
    const char*
        quit;  // rows beyond the loaded ones are computed when shown, so the picture may be unsaved
    const char* count;
  } cases[] = {{2, 350, "A", "Linjer: 350/350 (100.00%)"},
               {0, 120, "AN", "Linjer: 120/350 (34.29%)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const Bytes rows = patternRows(c.lines);
    {
      Codec codec;
      writeBytes(path("PICTURE.TDP"), c.version == 2 ? codec.pictureFile(kLoadedValues, rows)
                                                     : rowRecordFile(kLoadedValues, rows, 40));
    }
    const RunResult r = runScript(
        std::string("{Esc}H{dump l.json}{Enter}{dump s.json}VH{dump g.json}{Esc}") + c.quit);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const auto list = readJson(path("l.json"));
    EXPECT_NE(dumpRow(list, 3).find(" VELG FIL "), std::string::npos);
    EXPECT_EQ(dumpText(list, 4, 3, 1), "┌");
    EXPECT_EQ(dumpText(list, 76, 16, 1), "┘");
    EXPECT_EQ(dumpText(list, 5, 4, 10), " PICTURE  ");
    EXPECT_EQ(dumpAttr(list, 5, 4), 0x07);
    EXPECT_EQ(dumpAttr(list, 15, 4), 0x3F);

    EXPECT_EQ(withoutTime(panel(readJson(path("s.json")))),
              (std::vector<std::string>{"Maks iterasjoner: 500", "X1 : -1.5", "X2 : 0.5", "Y1 : -1",
                                        "Y2 : 1", c.count}));
    EXPECT_EQ(panel(readJson(path("s.json")))[6], "Tid: 01:00:00");
    EXPECT_EQ(dumpPictureRows(readJson(path("g.json")), c.lines), rows);
    std::filesystem::remove(path("PICTURE.TDP"));
  }
}

// Files the load refuses: the message, the picture as it was, and the chosen name as the picture's
// file name (the save prompt offers it).
TEST_F(SaveLoad, RefusedFilesLeaveThePictureAndTakeTheirName) {
  Bytes newer = headerBytes(HeaderValues{});
  newer[22] = 3;
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"JUNK", Bytes(300, 'j'), "Ulovlig filformat"},
      {"NEWER", newer, "Filen er laget av et nyere program."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".TDP";
    writeBytes(path(file), c.bytes);
    const RunResult r = runScript(std::string("{Esc}") + kOneRow +
                                  "HN{Enter}{dump e.json}{Esc}{dump s.json}L{dump p.json}{Esc}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;  // the question before the load cleared the unsaved mark
    const auto box = readJson(path("e.json"));
    EXPECT_EQ(dumpTextLike(box, 3, 3, errorLine(c.message)), errorLine(c.message));
    EXPECT_NE(dumpRow(box, 5).find(" HENTER "), std::string::npos);
    EXPECT_EQ(dumpTextLike(box, 3, 6, " " + file + " "), " " + file + " ");
    EXPECT_EQ(withoutTime(panel(readJson(path("s.json")))), kDefaultPanelOneRow);
    const std::string prompt = std::string(" Angi filnavn: ") + c.name;
    EXPECT_EQ(dumpTextLike(readJson(path("p.json")), 11, 5, prompt), prompt);
    std::filesystem::remove(path(file));
  }
}

// A body cut in half: the failure number in the " HENTER " window, a key awaited, then the error
// box. The rows decoded before the cut are replaced; the window, limit, count and time are the old
// picture's, and so are the rows behind the cut.
TEST_F(SaveLoad, ACutBodyReplacesTheRowsBeforeTheCutAndNothingElse) {
  const Bytes rows = patternRows(350);
  {
    Codec codec;
    Bytes file = codec.pictureFile(kLoadedValues, rows);
    file.resize(kFileHeaderSize + (file.size() - kFileHeaderSize) / 2);
    writeBytes(path("CUT.TDP"), file);
  }
  const RunResult r = runScript(
      "{Esc}VH{dump g1.json}{Esc}HN{Enter}{dump n.json}x{dump e.json}{Esc}{dump s.json}VH{dump "
      "g2.json}{Esc}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto wait = readJson(path("n.json"));
  EXPECT_EQ(dumpText(wait, 3, 6, 10), " CUT.TDP1%");
  EXPECT_EQ(dumpRow(wait, 3).find("Trykk ESC"), std::string::npos);
  const std::string message = errorLine("Feil under lesing fra datafil");
  EXPECT_EQ(dumpTextLike(readJson(path("e.json")), 3, 3, message), message);
  EXPECT_EQ(withoutTime(panel(readJson(path("s.json")))), kDefaultPanelFull);

  const Bytes before = dumpPictureRows(readJson(path("g1.json")), 350);
  const Bytes after = dumpPictureRows(readJson(path("g2.json")), 350);
  int replaced = 0;
  while (replaced < 350 &&
         std::equal(rows.begin() + replaced * 320, rows.begin() + (replaced + 1) * 320,
                    after.begin() + replaced * 320))
    ++replaced;
  EXPECT_GT(replaced, 100);
  EXPECT_LT(replaced, 349);
  EXPECT_TRUE(std::equal(before.begin() + (replaced + 1) * 320, before.end(),
                         after.begin() + (replaced + 1) * 320));
}

TEST_F(SaveLoad, AFolderWithoutPictureFilesSaysSo) {
  writeBytes(path("NOTE.TXT"), Bytes{'x'});
  writeBytes(path("TDP"), Bytes{'x'});
  std::filesystem::create_directory(path("SUB.TDP"));
  const RunResult r = runScript("{Esc}H{dump e.json}{Esc}{dump m.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto box = readJson(path("e.json"));
  EXPECT_EQ(dumpTextLike(box, 3, 3, errorLine("Ingen TDP-filer funnet")),
            errorLine("Ingen TDP-filer funnet"));
  EXPECT_EQ(dumpRow(box, 3).find("VELG FIL"), std::string::npos);
  EXPECT_EQ(dumpRow(readJson(path("m.json")), 3).find("VELG FIL"), std::string::npos);
}

// 60 picture files, each of one row with its number as iteration limit: the list holds the first
// 50 the search gives, seven to a row; Right and Down pick the ninth.
TEST_F(SaveLoad, TheListHoldsTheFirstFiftyFiles) {
  {
    Codec codec;
    const Bytes body = codec.encode(patternRows(1));
    for (int i = 59; i >= 0; --i) {
      HeaderValues v;
      v.linesDone = 1;
      v.maxIter = static_cast<std::int16_t>(100 + i);
      Bytes file = headerBytes(v);
      file.insert(file.end(), body.begin(), body.end());
      char name[16];
      std::snprintf(name, sizeof name, "P%02d.TDP", i);
      writeBytes(path(name), file);
    }
  }
  const RunResult r = runScript("{Esc}H{dump l.json}{Right}{Down}{Enter}{dump s.json}A");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto list = readJson(path("l.json"));
  for (int i = 0; i < 50; ++i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, " P%02d      ", i);
    EXPECT_EQ(dumpText(list, 5 + (i % 7) * 10, 4 + i / 7, 10), cell) << i;
  }
  EXPECT_EQ(dumpText(list, 15, 11, 60), std::string(60, ' '));
  for (int y = 4; y <= 15; ++y)
    for (int i = 50; i < 60; ++i)
      EXPECT_EQ(dumpRow(list, y).find("P" + std::to_string(i)), std::string::npos);
  const auto status = panel(readJson(path("s.json")));
  EXPECT_EQ(status[0], "Maks iterasjoner: 108");
  EXPECT_EQ(status[5], "Linjer: 1/350 (0.29%)");
}

// The question before an unsaved picture is replaced takes only J or N; N, and J with a save that
// completes, clear the unsaved mark, so nothing asks again. (J without a completed save: see
// save_question_test.cpp.)
TEST_F(SaveLoad, TheSaveQuestionTakesJOrNAndNOrASaveClearsTheMark) {
  const struct {
    const char* what;
    const char* keys;
    std::vector<std::string> files;
  } cases[] = {
      {"N, then the dialog left with Esc and a reset",
       "N{dump q.json}x{Esc}{Enter}{dump q2.json}N{Esc}R",
       {}},
      {"J, then a name", "R{dump q.json}x{Esc}{Enter}{dump q2.json}Jok{Enter}", {"OK.TDP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("OK.TDP"));
    const RunResult r = runScript(std::string("{Esc}") + kOneRow + c.keys + "{dump r.json}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;  // A asks nothing: the mark is cleared
    EXPECT_EQ(r.err, "");
    for (const char* name : {"q.json", "q2.json"}) {
      const auto question = readJson(path(name));
      EXPECT_NE(dumpRow(question, 7).find(" VERIFISERING "), std::string::npos) << name;
      EXPECT_EQ(dumpText(question, 52, 9, 1), "╝") << name;
      EXPECT_EQ(dumpTextLike(question, 11, 8, " Bildet er ikke lagret. Lagre? (J/N) "),
                " Bildet er ikke lagret. Lagre? (J/N) ")
          << name;
    }
    const auto after = panel(readJson(path("r.json")));
    EXPECT_EQ(after[5], "Linjer: 0/350 (0.00%)");
    std::vector<std::string> pictures;
    for (const std::string& name : folderNames(folder_))
      if (name.ends_with(".TDP")) pictures.push_back(name);
    EXPECT_EQ(pictures, c.files);
    if (!c.files.empty()) {
      EXPECT_EQ(parseHeader(readBytes(path("OK.TDP"))).linesDone, 1);
    }
  }
}

}  // namespace
}  // namespace e2e
