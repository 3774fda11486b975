/*
 * Gives the screen tests a view of text memory and of the cursor that does not pass through the
 * console under test. Positions count from 1 and are turned into byte offsets for rows of 80
 * two-byte cells in the segment that fits the video mode. Cells are read and written live, or
 * copied as a whole and looked up later in the copy.
 */
#include "screen_fixture.h"

#include "platform/bios_keyboard.h"

void ScreenTest::bootMachine(const pc::MachineConfig& config) { startProgram(config); }

// Windows are closed while the test's machine still exists, and the host is detached last.
void ScreenTest::TearDown() {
  while (windows.winDepth > 0) winClose();
  pc::attachHost(nullptr);
}

std::uint16_t ScreenTest::textSegment() {
  return bda::videoMode() == 7 ? pc::kMonoTextSegment : pc::kColourTextSegment;
}

pc::FarPtr ScreenTest::cellAddress(int x, int y, std::uint16_t pageStart) {
  return pc::FarPtr{textSegment(),
                    static_cast<std::uint16_t>(pageStart + ((y - 1) * 80 + (x - 1)) * 2)};
}

Cell ScreenTest::cell(int x, int y) {
  const std::uint16_t word = pc::readWord(cellAddress(x, y));
  return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

void ScreenTest::putCell(int x, int y, std::uint8_t character, std::uint8_t attribute) {
  pc::writeWord(cellAddress(x, y), static_cast<std::uint16_t>(attribute << 8 | character));
}

// Characters run from '!' to 'z' and attributes from 0x10 to 0xEF, so a space or the attribute
// 0x07 in a filled screen was put there by the code under test.
void ScreenTest::fillPattern() {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      putCell(x, y, static_cast<std::uint8_t>('!' + (x + 3 * y) % 90),
              static_cast<std::uint8_t>(0x10 + (x * 7 + y) % 0xE0));
}

std::vector<std::uint8_t> ScreenTest::snapshot() {
  // The visible page takes 4000 of these 8192 bytes. The rest catches writes below the screen.
  std::vector<std::uint8_t> bytes(0x2000);
  pc::copyFromMemory(pc::FarPtr{textSegment(), 0}, bytes.data(), bytes.size());
  return bytes;
}

Cell ScreenTest::cellOf(const std::vector<std::uint8_t>& bytes, int x, int y) {
  const std::size_t at = std::size_t((y - 1) * 80 + (x - 1)) * 2;
  return {bytes[at], bytes[at + 1]};
}

std::pair<int, int> ScreenTest::biosCursor() {
  const std::uint16_t position = bda::cursorPosition(0);
  return {(position & 0xFF) + 1, (position >> 8) + 1};
}

std::pair<int, int> ScreenTest::crtcCursor() {
  const int location = pc::machine().ega.crtc.cursorLocation();
  return {location % 80 + 1, location / 80 + 1};
}
