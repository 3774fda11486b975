// A fresh virtual PC for each test of the shell, with every module of the program back in its
// start-up state, a host that types queued keystrokes whenever the program waits for a key (and
// ends the run with exit code 3 when none is left), and helpers that read text memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "forms/form.h"
#include "forms/line_editor.h"
#include "picture/picture.h"
#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/rt.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "shell/startup.h"
#include "shell/status_screen.h"
#include "support/program_fixture.h"
#include "support/scripted_host.h"

namespace shelltest {

// Keystroke words: scan code high, character low.
inline constexpr std::uint16_t kEnter = 0x1C0D;
inline constexpr std::uint16_t kEsc = 0x011B;
inline constexpr std::uint16_t kF1 = 0x3B00;
inline constexpr std::uint16_t kF10 = 0x4400;
inline constexpr std::uint16_t kUp = 0x4800;
inline constexpr std::uint16_t kDown = 0x5000;

inline std::uint16_t letter(char c) { return static_cast<std::uint8_t>(c); }

class ShellTest : public FreshProgram {
 protected:
  void SetUp() override { bootMachine({}); }
  void TearDown() override {
    pc::attachHost(nullptr);
    while (windows.winDepth > 0) winClose();
  }

  // Boots a fresh machine and puts the program's modules back into their start-up state. The
  // picture's rows are given back, so that a start-up obtains them afresh from this machine.
  void bootMachine(const pc::MachineConfig& config) {
    startProgram(config);
    clearPicture();
    pc::attachHost(&host);
  }

  // Queues keystrokes, one wait each.
  void press(std::initializer_list<std::uint16_t> keys) { host.type(keys); }
  // Queues keystrokes that enter the buffer together at one wait.
  void pressTogether(std::vector<std::uint16_t> keys) { host.typeTogether(std::move(keys)); }
  // Queues a check that runs at the next wait, before the next queued keystroke is typed.
  void atWait(std::function<void()> check) { host.check(std::move(check)); }
  int stepsLeft() const { return host.stepsLeft(); }

  // Runs a part of the program to its end; returns the exit code when it ended the run instead.
  template <typename F>
  static int exitCodeOf(F&& part) {
    try {
      part();
    } catch (const pc::ExitRequest& request) {
      return request.code;
    }
    return -1;
  }

 public:
  static pc::FarPtr cellAddress(int x, int y) {
    const std::uint16_t segment =
        bda::videoMode() == 7 ? pc::kMonoTextSegment : pc::kColourTextSegment;
    return pc::FarPtr{segment, static_cast<std::uint16_t>(((y - 1) * 80 + (x - 1)) * 2)};
  }
  static std::uint8_t charAt(int x, int y) {
    return static_cast<std::uint8_t>(pc::readWord(cellAddress(x, y)) & 0xFF);
  }
  static std::uint8_t attrAt(int x, int y) {
    return static_cast<std::uint8_t>(pc::readWord(cellAddress(x, y)) >> 8);
  }
  // The code page 865 bytes of count cells from (x, y).
  static std::string text(int x, int y, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(charAt(x + i, y));
    return s;
  }
  // Row y from column x to the end of the 80 columns, trailing blanks removed.
  static std::string rowText(int y, int x = 1) {
    std::string s = text(x, y, 81 - x);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // True when the count cells from (x, y) all have the attribute.
  static bool allAttr(int x, int y, int count, int attribute) {
    for (int i = 0; i < count; ++i)
      if (attrAt(x + i, y) != attribute) return false;
    return true;
  }
  // The whole 80 × 25 page of text memory, characters and attributes.
  static std::vector<std::uint16_t> screenWords() {
    std::vector<std::uint16_t> words;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) words.push_back(pc::readWord(cellAddress(x, y)));
    return words;
  }

 protected:
  testsupport::ScriptedHost host;
};

}  // namespace shelltest
