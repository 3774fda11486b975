// A fresh EGA machine with the picture at its defaults (rows in test-owned storage), and the
// scripted host answering every key wait with the next of its keys (Esc when none is left) after
// recording what the graphics screen shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/graphics_mode.h"
#include "picture/picture.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "screen/keyboard.h"
#include "support/program_fixture.h"
#include "support/scripted_host.h"

using ScreenRow = std::array<std::uint8_t, 640>;

// Keystrokes the rendering tests type.
inline constexpr std::uint16_t kEscKeystroke = 0x011B;
inline constexpr std::uint16_t kHideKeystroke = 0x2368;  // h: the zoom window hides its marks

class RenderTest : public FreshProgram {
 protected:
  void SetUp() override { startRendering({.adapter = pc::AdapterKind::Ega}); }
  // A fresh machine and program with the picture's rows in the fixture's store, the clock frozen
  // and the host attached.
  void startRendering(const pc::MachineConfig& config) {
    startProgram(config);
    for (int r = 0; r < kPictureRows; ++r) picture.rows[r] = &rowStore()[r];
    clearPicture();
    // At each wait: what the graphics screen shows, then the next queued key, Esc when none is
    // left.
    host.atWait = [this](int) {
      if (bda::videoMode() == 0x10) {
        const pc::EgaAdapter& ega = pc::machine().ega;
        screen.resize(350);
        for (int y = 0; y < 350; ++y)
          for (int x = 0; x < 640; ++x)
            screen[y][x] = pc::ega::pixelAt(ega, ega.crtc.startAddress(), x, y);
      }
      if (host.stepsLeft() == 0) bios::storeKeystroke(kEscKeystroke);
    };
    pc::attachHost(&host);
    pc::machine().clock.fixedTicks = 1000;
  }
  void TearDown() override { pc::attachHost(nullptr); }

  static std::array<PictureRow, kPictureRows>& rowStore() {
    static std::array<PictureRow, kPictureRows> store{};
    return store;
  }

  static void pressKeys(std::initializer_list<std::uint16_t> keystrokes) {
    for (std::uint16_t k : keystrokes) ASSERT_TRUE(bios::storeKeystroke(k));
  }

  // The colours of picture row r, unpacked from its nibbles.
  static ScreenRow storedRow(int r) {
    ScreenRow colours{};
    for (int x = 0; x < 640; ++x)
      colours[x] = static_cast<std::uint8_t>(pixelColour(*picture.rows[r], x));
    return colours;
  }

  static ScreenRow shownRow(int y) {
    const pc::EgaAdapter& ega = pc::machine().ega;
    ScreenRow colours{};
    for (int x = 0; x < 640; ++x) colours[x] = pc::ega::pixelAt(ega, ega.crtc.startAddress(), x, y);
    return colours;
  }

  testsupport::ScriptedHost host;
  std::vector<ScreenRow> screen;  // the graphics screen at the last key wait in mode 10h
};

inline constexpr std::uint16_t kKeyX = 0x2D78;       // 'x'
inline constexpr std::uint16_t kKeyEscape = 0x011B;  // Esc
