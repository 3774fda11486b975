// A fresh virtual PC for the tests of the save and load commands and the new-values dialog: the
// drive of the picture-file tests, the picture rows and LZW tables as start-up
// obtains them, the screen, window, form and editor modules in their start-up state, the status
// screen drawn, and keys handed to the program one at a time whenever it waits for one. The text
// screen is recorded at every such wait, so a test can look at each dialog the keys answered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "files/picture_file.h"
#include "forms/form.h"
#include "forms/line_editor.h"
#include "picture/picture.h"
#include "platform/bios_keyboard.h"
#include "platform/memory.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/commands/save_load.h"
#include "shell/status_screen.h"
#include "support/scripted_host.h"

// The text screen's 80 × 25 cells, character and attribute.
struct TextScreen {
  std::vector<std::uint8_t> cells;

  static TextScreen capture() {
    TextScreen s;
    s.cells.resize(80 * 25 * 2);
    pc::copyFromMemory(pc::FarPtr{pc::kColourTextSegment, 0}, s.cells.data(), s.cells.size());
    return s;
  }
  // count characters from the 1-based cell (x, y), as code page 865 bytes.
  std::string text(int x, int y, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(cells[((y - 1) * 80 + x - 1 + i) * 2]);
    return out;
  }
  std::string row(int y) const { return text(1, y, 80); }
  // As many characters from (x, y) as the expected text has, to compare with it.
  std::string textLike(int x, int y, const std::string& expected) const {
    return text(x, y, static_cast<int>(expected.size()));
  }
  int attr(int x, int y) const { return cells[((y - 1) * 80 + x - 1) * 2 + 1]; }
};

class ProgramTest : public FilesTest {
 public:
  // Hands the queued keystrokes to the program one at a time, each when the program waits for a
  // key with an empty buffer; with none left the run ends with exit code 3, as a used-up key
  // script does.
  testsupport::ScriptedHost feeder;
  std::vector<TextScreen> screens;  // screens[i]: the screen when key i was asked for

 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(allocatePictureRows(), 0);
    ASSERT_EQ(allocatePackedRowBuffer(), 0);
    ASSERT_EQ(lzwInit(13, 100000), 0);
    clearPicture();
    setFormRedisplay(0);
    showStatus();
    feeder.atWait = [this](int) { screens.push_back(TextScreen::capture()); };
    pc::attachHost(&feeder);
  }

  void TearDown() override {
    pc::attachHost(nullptr);
    while (windows.winDepth > 0) winClose();
    FilesTest::TearDown();
  }

  // Queues key codes: a character code (1..255), or minus a scan code for an extended key.
  void press(std::initializer_list<int> keys) {
    for (int key : keys) feeder.type({keystroke(key)});
  }
  void type(const std::string& text) {
    for (unsigned char c : text) feeder.type({c});
  }
  int keysLeft() const { return feeder.keystrokesLeft() + bios::keystrokesWaiting(); }
  TextScreen now() const { return TextScreen::capture(); }
  // count characters of text memory from the 1-based cell (x, y), without copying the screen.
  static std::string screenText(int x, int y, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += static_cast<char>(pc::readByte(pc::FarPtr{
          pc::kColourTextSegment, static_cast<std::uint16_t>(((y - 1) * 80 + x - 1 + i) * 2)}));
    return out;
  }

  static std::uint16_t keystroke(int key) {
    if (key > 0) return static_cast<std::uint16_t>(key & 0xFF);
    return static_cast<std::uint16_t>((-key & 0xFF) << 8);
  }

  // Fills every row byte of every picture row with the value.
  static void fillRows(std::uint8_t value) {
    for (PictureRow* row : picture.rows) std::memset(row->bytes, value, sizeof row->bytes);
  }
  // The test pattern of row r, byte i: varied enough to make the codec learn long and short
  // strings.
  static std::uint8_t patternByte(int r, int i) {
    return static_cast<std::uint8_t>(i < 40 ? r : (r * 7 + i * 13 + (i * i >> 4)) & 0xFF);
  }

  // Fills every picture row with the pattern.
  static void fillPatternRows() {
    for (int r = 0; r < kPictureRows; ++r)
      for (int i = 0; i < kRowBytes; ++i) picture.rows[r]->bytes[i] = patternByte(r, i);
  }

  // A picture file written the way the save command writes one: a version-2 header with these
  // values and the LZW body of the pattern's rows 0 .. lines - 1.
  static Bytes patternFile(std::int16_t lines, std::int16_t maxIter, double xMin, double xMax,
                           double yMin, double yMax, std::uint32_t timeUsed) {
    Picture values = picture;
    values.linesDone = lines;
    values.maxIter = maxIter;
    values.xMin = xMin;
    values.xMax = xMax;
    values.yMin = yMin;
    values.yMax = yMax;
    values.timeUsed = timeUsed;
    std::uint8_t header[kFileHeaderSize];
    encodeFileHeader(makeFileHeader(values), header);

    static Bytes rows;
    rows.clear();
    for (int r = 0; r < lines; ++r)
      for (int i = 0; i < kRowBytes; ++i) rows.push_back(patternByte(r, i));
    ByteFeed::start(rows);
    EXPECT_EQ(bitCreate("PATTERN.TMP"), 0);
    EXPECT_EQ(bitSeekWrite(0), 0);
    EXPECT_EQ(encodePictureBody(ByteFeed::next), 0);
    Bytes file(header, header + kFileHeaderSize);
    const Bytes body = readFile("PATTERN.TMP");
    file.insert(file.end(), body.begin(), body.end());
    removeFile("PATTERN.TMP");
    return file;
  }
};

// The same on a drive of a fresh temporary folder, for the tests of what the disk refuses.
class ProgramOnDiskTest : public ProgramTest {
 protected:
  bool onDisk() const override { return true; }
};
