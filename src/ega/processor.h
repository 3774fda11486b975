// Processor classification for the page clear: an 80386 or later stores 32 bits at a time.
//
// Two behaviours tell the generations apart. Pushing the stack pointer stores the value from
// before the push on the 80286 and later, the decremented value on the 8086, 8088, 80186 and
// 80188. Storing the global descriptor table register (a 6-byte image: 2 bytes limit, 4 bytes
// base) fills the last byte with FFh on an 80286 and with the base's top byte on an 80386 or later.
#pragma once

#include <cstdint>

struct ProcessorProbes {
  bool pushStoresOldStackPointer;  // PUSH SP stored SP as it was before the push
  std::uint8_t gdtImage[6];        // what SGDT stored; meaningful only when the first probe passed
};

// Runs both probes on the machine's processor.
ProcessorProbes probeProcessor();

// True for an 80386 or later: PUSH SP stores the old value, and the SGDT image's last byte is not
// FFh. The descriptor table image is looked at only when the first probe passed, since the older
// processors have no such register.
bool processorIs386(const ProcessorProbes& probes);
