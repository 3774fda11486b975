/*
 * Connects the tests to the virtual PC at its two ends, the keyboard and the text memory. Key
 * codes are turned into BIOS keystroke words and handed to the feeder, which types them when the
 * program waits for a key. The screen helpers bypass the console code and work on the colour text
 * segment, so they can check that code independently. SetUp has to start the program and attach
 * the feeder before a test queues keys, and TearDown detaches it again.
 */
#include "forms_fixture.h"

#include "forms/form.h"
#include "forms/line_editor.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/memory.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"

// The low byte is the character and the high byte the scan code: 13 gives 000Dh, -60 gives 3C00h,
// and 0 takes the second path to 0000h.
std::uint16_t keystrokeOf(int key) {
  if (key > 0) return static_cast<std::uint16_t>(key & 0xFF);
  return static_cast<std::uint16_t>((-key & 0xFF) << 8);
}

void FormsTest::SetUp() {
  startProgram({});
  pc::attachHost(&feeder);
  discardKeys();
}

void FormsTest::TearDown() {
  // Detached first, since the feeder is a member and goes away with the fixture.
  pc::attachHost(nullptr);
  while (windows.winDepth > 0) winClose();
}

void FormsTest::press(std::initializer_list<int> keys) {
  std::vector<std::uint16_t> keystrokes;
  for (int key : keys) keystrokes.push_back(keystrokeOf(key));
  feeder.typeTogether(std::move(keystrokes));
}

void FormsTest::type(const std::string& text) {
  std::vector<std::uint16_t> keystrokes;
  for (const unsigned char c : text) keystrokes.push_back(c);
  feeder.typeTogether(std::move(keystrokes));
}

void FormsTest::discardKeys() {
  // The feeder is emptied first, so it has nothing left to type while the BIOS buffer is drained.
  feeder.clear();
  while (bios::keystrokesWaiting() > 0) bios::readKeystroke();
}

int FormsTest::keysLeft() const { return bios::keystrokesWaiting() + feeder.keystrokesLeft(); }

namespace {
// A cell takes two bytes, the character and then its attribute, in rows of 80: (13, 6) is at (5 *
// 80 + 12) * 2 = 824.
pc::FarPtr cellAddress(int x, int y) {
  return pc::FarPtr{pc::kColourTextSegment,
                    static_cast<std::uint16_t>(((y - 1) * 80 + (x - 1)) * 2)};
}
}  // namespace

std::string FormsTest::text(int x, int y, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>(pc::readByte(cellAddress(x + i, y)));
  return out;
}

int FormsTest::attr(int x, int y) { return pc::readByte(cellAddress(x, y) + 1); }

bool FormsTest::allAttr(int x, int y, int count, int attribute) {
  for (int i = 0; i < count; ++i)
    if (attr(x + i, y) != attribute) return false;
  return true;
}

void FormsTest::putText(int x, int y, const std::string& text, int attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    pc::writeWord(cellAddress(x + static_cast<int>(i), y),
                  static_cast<std::uint16_t>(attribute << 8 | static_cast<unsigned char>(text[i])));
  }
}

void FormsTest::fillPattern() {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      pc::writeWord(cellAddress(x, y), static_cast<std::uint16_t>((0x10 + (x * 7 + y) % 0xE0) << 8 |
                                                                  ('!' + (x + 3 * y) % 90)));
}

std::vector<std::uint8_t> FormsTest::snapshot() {
  std::vector<std::uint8_t> bytes(80 * 25 * 2);
  pc::copyFromMemory(pc::FarPtr{pc::kColourTextSegment, 0}, bytes.data(), bytes.size());
  return bytes;
}

std::pair<int, int> FormsTest::cursor() {
  // The BIOS keeps the row in the high byte and the column in the low byte, both counted from 0.
  const std::uint16_t position = bda::cursorPosition(0);
  return {(position & 0xFF) + 1, (position >> 8) + 1};
}

void FormsTest::setWindow(int left, int top, int right, int bottom, int attribute, int x, int y) {
  conWindow(left, top, right, bottom);
  conSetAttr(attribute);
  conGoto(x, y);
}
