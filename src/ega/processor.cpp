#include "ega/processor.h"

// The virtual PC's processor is a 32-bit x86 in real mode after reset: PUSH SP stores the old stack
// pointer and SGDT stores the 32-bit base, which is 0 after reset, so the last byte is 00h.
ProcessorProbes probeProcessor() {
  return ProcessorProbes{.pushStoresOldStackPointer = true, .gdtImage = {0xFF, 0xFF, 0, 0, 0, 0}};
}

bool processorIs386(const ProcessorProbes& probes) {
  if (!probes.pushStoresOldStackPointer) return false;
  return probes.gdtImage[5] != 0xFF;
}
