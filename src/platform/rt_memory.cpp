// The run-time library's malloc() and free(), counted against the machine's memory budget.
#include <cstdlib>
#include <unordered_map>

#include "platform/machine.h"
#include "platform/rt.h"

namespace rt {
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

}  // namespace rt
