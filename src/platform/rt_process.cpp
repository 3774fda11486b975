// The run-time library's process services: clock() and delay(), kbhit() and getch() over the
// keyboard BIOS, malloc() and free() counted against the machine's memory budget, and exit().
#include <chrono>
#include <cstdlib>
#include <unordered_map>

#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {

// --- time ----------------------------------------------------------------------------------------

// clock(): 18.2 ticks a second since the machine booted (the timer interrupt's rate), or the
// value a test froze it at.
std::int32_t clock() {
  const pc::ClockState& clock = pc::machine().clock;
  if (clock.fixedTicks) return *clock.fixedTicks;
  const auto elapsed = std::chrono::steady_clock::now() - clock.start;
  const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // 18.2 ticks a second = 182 ticks per 10,000 ms, in integers so that no rounding drifts.
  return static_cast<std::int32_t>(ms * 182 / 10000);
}

// delay(): the frontend decides how long a pause really lasts.
void delayMs(std::uint32_t ms) {
  pc::Machine& m = pc::machine();
  if (m.host) m.host->pause(ms);
}

// --- keys ----------------------------------------------------------------------------------------

// kbhit(): the second half of an extended key counts as a waiting key.
bool keyWaiting() {
  if (pc::machine().runtime.pendingScanCode >= 0) return true;
  return bios::peekKeystroke().has_value();
}

// getch(): a keystroke without a character (an extended key) comes as 0 and then, on the next
// call, its scan code.
int readKeyNoEcho() {
  pc::RuntimeState& state = pc::machine().runtime;
  if (state.pendingScanCode >= 0) {
    const int scanCode = state.pendingScanCode;
    state.pendingScanCode = -1;
    return scanCode;
  }
  const std::uint16_t keystroke = bios::readKeystroke();
  const int character = keystroke & 0xFF;
  if (character == 0) state.pendingScanCode = keystroke >> 8;
  return character;
}

// --- memory --------------------------------------------------------------------------------------

namespace {

// Every block handed out and not yet released, whichever machine it was counted against. A
// block outlives a reboot of the machine (the program's data may still point at it); releasing
// it later frees it, and only the machine that counted it gets its bytes back.
std::unordered_map<const void*, std::size_t>& liveBlocks() {
  static std::unordered_map<const void*, std::size_t> blocks;
  return blocks;
}

}  // namespace

void* allocate(std::size_t bytes) {
  pc::MemoryBudget& budget = pc::machine().budget;
  if (bytes == 0) return nullptr;
  if (budget.usedBytes > budget.limitBytes || bytes > budget.limitBytes - budget.usedBytes)
    return nullptr;
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  liveBlocks()[block] = bytes;
  budget.blocks[block] = bytes;
  budget.usedBytes += bytes;
  return block;
}

void release(void* block) {
  if (!block) return;
  auto& live = liveBlocks();
  const auto known = live.find(block);
  if (known == live.end()) return;
  live.erase(known);
  pc::MemoryBudget& budget = pc::machine().budget;
  if (const auto counted = budget.blocks.find(block); counted != budget.blocks.end()) {
    budget.usedBytes -= counted->second;
    budget.blocks.erase(counted);
  }
  std::free(block);
}

std::size_t memoryAvailable() {
  const pc::MemoryBudget& budget = pc::machine().budget;
  return budget.usedBytes >= budget.limitBytes ? 0 : budget.limitBytes - budget.usedBytes;
}

// --- exit ----------------------------------------------------------------------------------------

// exit(): the files are flushed and closed, then DOS ends the process (INT 21h AH=4Ch) with the
// code in AL, so only its low 8 bits remain (exit(-1) ends with 255).
void exit(int code) {
  dos::closeAllFiles();
  ++pc::machine().counters.dos[0x4C];
  throw pc::ExitRequest{code & 0xFF};
}
}  // namespace rt
