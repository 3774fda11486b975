#include "shell/program.h"

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/bios_video.h"
#include "platform/memory.h"

// A stand-in until the start-up exists: writes the program's name at the top left of the active
// text page, places the cursor behind it, and waits for one key.
int programMain() {
  static constexpr char kTitle[] = "TROLLDYP";
  const std::uint16_t segment = bda::videoMode() == 7 ? pc::kMonoTextSegment : pc::kColourTextSegment;
  const pc::FarPtr page{segment, bda::pageStart()};
  for (std::uint32_t i = 0; i + 1 < sizeof kTitle; ++i)
    pc::writeByte(page + 2 * i, static_cast<std::uint8_t>(kTitle[i]));
  bios::setCursorPosition(bda::activePage(), 0, sizeof kTitle - 1);
  bios::readKeystroke();
  return 0;
}
