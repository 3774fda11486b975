#include "shell/commands/save_load.h"
#include "files/picture_transfer.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/save_load_fixture.h"
#include "platform/cp865.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace {

// The error box's message row, as errorBox writes it.
std::string errorLine(const char* message) { return std::string(" ") + message + ". Trykk ESC"; }

TEST(PictureFilePath, KeepsTheNamePartInUpperCaseWithThePictureExtension) {
  const struct {
    const char* fileName;
    const char* path;
  } cases[] = {
      {"test", "TEST.TDP"},       {"b:x.dat", "X.TDP"}, {"", ".TDP"},
      {"   lead", "LEAD.TDP"},    {"../up", "UP.TDP"},  {"a\\b\\c.d", "C.TDP"},
      {"MiXeD.tdp", "MIXED.TDP"}, {"a.b.c", "A.B.TDP"}, {"12345678", "12345678.TDP"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pictureFilePath(c.fileName), c.path) << '"' << c.fileName << '"';
}

using TransferTest = ProgramTest;

// The figure is written at the cursor every 4,096 bytes and the cursor goes back over it, so the
// cells at the start show the latest figure; between updates nothing is written.
TEST_F(TransferTest, ProgressFiguresEvery4096BytesOverwriteEachOther) {
  const struct {
    std::int16_t lines;
    std::vector<std::string> figures;
  } cases[] = {
      {350, {" %03", " %07", " %10", " %14", " %18", " %21", " %25", " %29", " %32",
             " %36", " %40", " %43", " %47", " %51", " %54", " %58", " %62", " %65",
             " %69", " %73", " %76", " %80", " %84", " %87", " %91", " %95", " %98"}},
      {64, {" %20", " %40", " %60", " %80", " %100"}},
  };
  fillPatternRows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    conWindow(3, 6, 20, 6);
    conClear();
    conGoto(10, 1);
    startTransfer(c.lines);
    std::vector<std::string> shown;
    bool bytesInOrder = true;
    for (int n = 0; n < c.lines * kRowBytes; ++n) {
      const std::string before = screenText(12, 6, 5);
      const int byte = nextPictureByte();
      bytesInOrder = bytesInOrder && byte == patternByte(n / kRowBytes, n % kRowBytes);
      if ((n + 1) % 4096 == 0) {
        std::string figure = screenText(12, 6, 5);
        while (figure.back() == ' ') figure.pop_back();
        shown.push_back(figure);
        // Four columns back: onto the figure's blank, or onto its percent sign after " %100".
        EXPECT_EQ(conWhereX(), figure.size() == 5 ? 11 : 10);
      } else if (screenText(12, 6, 5) != before) {
        ADD_FAILURE() << "written after byte " << n + 1;
        break;
      }
    }
    EXPECT_TRUE(bytesInOrder);
    EXPECT_EQ(shown, c.figures);
    EXPECT_EQ(nextPictureByte(), -1);
    EXPECT_EQ(nextPictureByte(), -1);
  }
}

TEST_F(TransferTest, StoredBytesFillTheHeaderRowsInOrderThenAreRefused) {
  fillRows(0xEE);
  startTransfer(2);
  for (int n = 0; n < 2 * kRowBytes; ++n)
    ASSERT_EQ(storePictureByte(static_cast<std::uint8_t>(n)), 0) << n;
  EXPECT_EQ(storePictureByte(1), -1);
  for (int n = 0; n < 2 * kRowBytes; ++n)
    ASSERT_EQ(picture.rows[n / kRowBytes]->bytes[n % kRowBytes], static_cast<std::uint8_t>(n)) << n;
  for (int i = 0; i < kRowBytes; ++i) ASSERT_EQ(picture.rows[2]->bytes[i], 0xEE);
}

class LoadCommandTest : public ProgramTest {
 protected:
  // The picture before the load: every row byte 0xAB, a window, limit, line count and time of its
  // own, unsaved so that the load's question comes first.
  void SetUp() override {
    ProgramTest::SetUp();
    fillRows(0xAB);
    picture.xMin = -1.0;
    picture.xMax = 0.5;
    picture.yMin = -0.75;
    picture.yMax = 0.25;
    picture.maxIter = 99;
    picture.linesDone = 350;
    picture.timeUsed = 1234;
    picture.unsaved = 1;
  }

  void expectOldHeaderValues() {
    EXPECT_EQ(picture.xMin, -1.0);
    EXPECT_EQ(picture.xMax, 0.5);
    EXPECT_EQ(picture.yMin, -0.75);
    EXPECT_EQ(picture.yMax, 0.25);
    EXPECT_EQ(picture.maxIter, 99);
    EXPECT_EQ(picture.linesDone, 350);
    EXPECT_EQ(picture.timeUsed, 1234u);
  }

  // Rows 0 .. count - 1 hold the pattern.
  static int patternRows() {
    int r = 0;
    for (; r < kPictureRows; ++r)
      for (int i = 0; i < kRowBytes; ++i)
        if (picture.rows[r]->bytes[i] != patternByte(r, i)) return r;
    return r;
  }
  static bool rowHolds(int r, std::uint8_t value) {
    for (int i = 0; i < kRowBytes; ++i)
      if (picture.rows[r]->bytes[i] != value) return false;
    return true;
  }
};

// N to the save question, Enter on the only file of the list.
TEST_F(LoadCommandTest, AFileOfFewerRowsReplacesThoseRowsAndTheHeaderValuesOnly) {
  writeFile("PART.TDP", patternFile(120, 500, -0.5, 0.25, -0.125, 0.5, 65535));
  press({'n', kKeyEnter});
  loadPicture();
  EXPECT_EQ(keysLeft(), 0);
  EXPECT_EQ(patternRows(), 120);
  for (int r = 120; r < kPictureRows; ++r) ASSERT_TRUE(rowHolds(r, 0xAB)) << r;
  EXPECT_EQ(picture.linesDone, 120);
  EXPECT_EQ(picture.maxIter, 500);
  EXPECT_EQ(picture.xMin, -0.5);
  EXPECT_EQ(picture.xMax, 0.25);
  EXPECT_EQ(picture.yMin, -0.125);
  EXPECT_EQ(picture.yMax, 0.5);
  EXPECT_EQ(picture.timeUsed, 65535u);
  EXPECT_STREQ(picture.fileName, "PART");
  EXPECT_EQ(picture.unsaved, 0);
  // The status screen shows the loaded picture; every window is closed again.
  EXPECT_EQ(now().text(54, 19, 21), "Maks iterasjoner: 500");
  EXPECT_EQ(now().text(54, 24, 24), "Linjer: 120/350 (34.29%)");
  EXPECT_EQ(now().text(54, 25, 13), "Tid: 01:00:00");
  EXPECT_EQ(windows.winDepth, 0);
}

// The failure number stands right where the progress figure began; the key that answers it is
// read without the hotkeys (F1 opens no help box) and whole (no scan code is left over); then the
// error box. The rows decoded before the cut stay, the old window, limit, count and time too.
TEST_F(LoadCommandTest, ACutBodyShowsTheFailureNumberWaitsForAKeyThenReportsTheReadFailure) {
  Bytes file = patternFile(350, 500, -0.5, 0.25, -0.125, 0.5, 65535);
  file.resize(kFileHeaderSize + (file.size() - kFileHeaderSize) / 2);
  writeFile("CUT.TDP", file);
  press({'n', kKeyEnter, kKeyF1, kKeyEsc});
  loadPicture();
  EXPECT_EQ(keysLeft(), 0);
  ASSERT_EQ(screens.size(), 4u);
  const TextScreen& wait = screens[2];
  EXPECT_NE(wait.row(5).find(" HENTER "), std::string::npos);
  EXPECT_EQ(wait.text(3, 6, 10), " CUT.TDP1%");
  const TextScreen& box = screens[3];
  EXPECT_EQ(box.textLike(3, 3, errorLine(msgReadFailure)), errorLine(msgReadFailure));
  EXPECT_EQ(box.row(5).find("HJELP"), std::string::npos);
  EXPECT_EQ(pc::machine().runtime.pendingScanCode, -1);

  const int replaced = patternRows();
  EXPECT_GT(replaced, 100);
  EXPECT_LT(replaced, 349);
  for (int r = replaced + 1; r < kPictureRows; ++r) ASSERT_TRUE(rowHolds(r, 0xAB)) << r;
  expectOldHeaderValues();
  EXPECT_STREQ(picture.fileName, "CUT");
  EXPECT_EQ(picture.unsaved, 0);
  EXPECT_EQ(windows.winDepth, 0);
}

// Files the checks refuse: the message, and nothing of the picture changed but its file name.
TEST_F(LoadCommandTest, RefusedFilesNameTheirFaultAndLeaveThePictureAlone) {
  Bytes wrongEnd = patternFile(1, 320, -2.11, 1.12, -1.25, 1.25, 0);
  wrongEnd[20] = 1;  // the signature's final zero byte
  Bytes newer = patternFile(1, 320, -2.11, 1.12, -1.25, 1.25, 0);
  newer[22] = 3;
  Bytes tooManyLines = patternFile(1, 320, -2.11, 1.12, -1.25, 1.25, 0);
  tooManyLines[64] = 351 & 0xFF;
  tooManyLines[65] = 351 >> 8;
  Bytes negativeLines = tooManyLines;
  negativeLines[64] = 0xFF;
  negativeLines[65] = 0xFF;
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"OTHER", Bytes(200, 'x'), msgBadFormat},
      {"WRONGEND", wrongEnd, msgBadFormat},
      {"SHORT", Bytes(wrongEnd.begin(), wrongEnd.begin() + 40), msgBadFormat},
      {"NEWER", newer, msgNewerVersion},
      {"MANY", tooManyLines, msgBadLineCount},
      {"NEGATIVE", negativeLines, msgBadLineCount},
  };
  picture.unsaved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(c.name) + ".TDP";
    writeFile(path, c.bytes);
    screens.clear();
    press({kKeyEnter, kKeyEsc});
    loadPicture();
    EXPECT_EQ(keysLeft(), 0);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].textLike(3, 3, errorLine(c.message)), errorLine(c.message));
    EXPECT_STREQ(picture.fileName, c.name);
    for (int r = 0; r < kPictureRows; ++r) ASSERT_TRUE(rowHolds(r, 0xAB)) << r;
    EXPECT_EQ(picture.unsaved, 0);
    expectOldHeaderValues();
    removeFile(path);
  }
}

// Files whose opening fails for want of DOS handles: with none left the load cannot open the file
// at all; with one left it opens the file but not a second time for the body's bit reader, which
// counts as a read failure and shows no failure number. Either way: one error box, the chosen
// name, the picture as it was, and the status screen drawn again.
TEST_F(LoadCommandTest, AFileThatCannotBeOpenedOrOpenedAgainForItsBodyLeavesThePictureAlone) {
  writeFile("OPEN.TDP", patternFile(2, 500, -0.5, 0.25, -0.125, 0.5, 7));
  const struct {
    int freeHandles;
    const char* message;
  } cases[] = {
      {0, "Feil under åpning av datafil"_cp},
      {1, msgReadFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeHandles);
    std::vector<std::uint16_t> held;
    for (dos::Result r = dos::openFile("OPEN.TDP", 0); r.ok(); r = dos::openFile("OPEN.TDP", 0))
      held.push_back(static_cast<std::uint16_t>(r.value));
    for (int i = 0; i < c.freeHandles; ++i) {
      dos::closeFile(held.back());
      held.pop_back();
    }
    // A cell of the status panel that only a redraw of the status screen gives back.
    const std::uint8_t statusCell = now().text(54, 24, 1)[0];
    pc::writeByte(pc::FarPtr{pc::kColourTextSegment, (23 * 80 + 53) * 2}, '#');
    picture.unsaved = 1;
    screens.clear();
    press({'n', kKeyEnter, kKeyEsc});
    loadPicture();
    for (std::uint16_t handle : held) dos::closeFile(handle);

    EXPECT_EQ(keysLeft(), 0);
    ASSERT_EQ(screens.size(), 3u);  // the question, the list, the error box: no other wait
    const TextScreen& box = screens[2];
    EXPECT_EQ(box.textLike(3, 3, errorLine(c.message)), errorLine(c.message));
    EXPECT_NE(box.row(5).find(" HENTER "), std::string::npos);
    EXPECT_EQ(box.text(3, 6, 18), " OPEN.TDP         ");
    EXPECT_STREQ(picture.fileName, "OPEN");
    for (int r = 0; r < kPictureRows; ++r) ASSERT_TRUE(rowHolds(r, 0xAB)) << r;
    expectOldHeaderValues();
    EXPECT_EQ(picture.unsaved, 0);
    EXPECT_EQ(static_cast<std::uint8_t>(now().text(54, 24, 1)[0]), statusCell);
    EXPECT_EQ(windows.winDepth, 0);
  }
}

// Runs the save with the process's file size limit lowered to `bytes` (standing for a full disk)
// and SIGXFSZ ignored, so that writes beyond it fail short instead of ending the process. Returns
// false, with nothing run, when the limit cannot be lowered that far.
bool saveWithFileSizeLimit(rlim_t bytes) {
  rlimit before{};
  if (getrlimit(RLIMIT_FSIZE, &before) != 0) return false;
  if (before.rlim_max != RLIM_INFINITY && before.rlim_max < bytes) return false;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = bytes;
  const bool lowered = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  if (lowered) savePicture();
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  return lowered;
}

// A save that the disk cannot take (the file size limit stands for a full disk): the body fails
// with one error box; a disk that takes fewer than the header's 66 bytes fails the header too, with
// a box of its own. Either way the picture stays unsaved and the folder is as it was: no new file,
// an earlier file of the name byte for byte as before, no temporary file left.
TEST_F(ProgramOnDiskTest, ASaveTheDiskCannotTakeLeavesTheFolderAsItWasAndThePictureUnsaved) {
  const struct {
    const char* what;
    std::int16_t lines;
    rlim_t limit;
    int boxes;
  } cases[] = {
      {"the body fails", 350, 12000, 1},
      {"body and header fail", 3, 40, 2},
  };
  const Bytes earlier = patternFile(2, 99, -1, 1, -1, 1, 7);
  for (const auto& c : cases) {
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (overwrite ? ", over an earlier file" : ", a new file"));
      removeFile("BIG.TDP");
      if (overwrite) writeFile("BIG.TDP", earlier);
      screens.clear();
      fillPatternRows();
      picture.linesDone = c.lines;
      picture.unsaved = 1;
      std::strcpy(picture.fileName, "");
      type("big");
      press({kKeyEnter});
      if (overwrite) press({'J'});
      for (int i = 0; i < c.boxes; ++i) press({kKeyEsc});

      if (!saveWithFileSizeLimit(c.limit)) GTEST_SKIP() << "the file size limit cannot be lowered";

      EXPECT_EQ(keysLeft(), 0);
      const std::size_t first = 4 + (overwrite ? 1 : 0);  // three letters, Enter, J
      ASSERT_EQ(screens.size(), first + c.boxes);
      const std::string writeFailure = errorLine("Feil under skriving til datafil");
      for (std::size_t i = first; i < screens.size(); ++i) {
        EXPECT_EQ(screens[i].textLike(3, 3, writeFailure), writeFailure) << i;
        EXPECT_EQ(screens[i].text(3, 6, 9), " BIG.TDP ") << i;
      }
      EXPECT_EQ(picture.unsaved, 1);
      EXPECT_STREQ(picture.fileName, "big");
      if (overwrite) {
        EXPECT_EQ(readFile("BIG.TDP"), earlier);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"BIG.TDP"});
      } else {
        EXPECT_EQ(folderNames(), std::vector<std::string>{});
      }
      EXPECT_EQ(windows.winDepth, 0);
    }
  }
}

// A save that completes replaces the earlier file in one step and leaves nothing else: the file
// holds the header and the body, and the temporary name is gone.
TEST_F(ProgramTest, ACompletedSaveReplacesTheEarlierFileAndLeavesNoTemporaryFile) {
  writeFile("KEEP.TDP", Bytes{'o', 'l', 'd'});
  fillPatternRows();
  picture.linesDone = 3;
  picture.unsaved = 1;
  type("keep");
  press({kKeyEnter, 'J'});
  savePicture();
  EXPECT_EQ(picture.unsaved, 0);
  EXPECT_EQ(folderNames(), std::vector<std::string>{"KEEP.TDP"});
  EXPECT_EQ(readFile("KEEP.TDP"), patternFile(3, picture.maxIter, picture.xMin, picture.xMax,
                                              picture.yMin, picture.yMax, picture.timeUsed));
}

}  // namespace
