// The base of every test fixture of the program: a freshly booted machine and every module record
// of the program at its start-up value (resetProgram), so that no test sees what another left
// behind, whichever records a module adds later.
#pragma once

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "shell/program_state.h"

class FreshProgram : public ::testing::Test {
 protected:
  void SetUp() override { startProgram({}); }

  // Boots a fresh machine with the configuration and resets the program's records.
  static void startProgram(const pc::MachineConfig& config) {
    pc::boot(config);
    resetProgram();
  }
};
