// A fresh EGA machine in video mode 10h with the driver in its start-up state.
#pragma once

#include <gtest/gtest.h>

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "platform/machine.h"
#include "support/program_fixture.h"

class EgaGraphics : public FreshProgram {
 protected:
  void SetUp() override {
    startProgram({.adapter = pc::AdapterKind::Ega});
    ASSERT_EQ(egaOpen(), 0);
  }

  static pc::EgaAdapter& adapter() { return pc::machine().ega; }
  static std::uint8_t plane(int p, std::uint32_t offset) { return adapter().planes[p][offset]; }
  // The colour the display shows at (x, y) of page 0.
  static int shown(int x, int y) { return pc::ega::pixelAt(adapter(), 0, x, y); }
};
