// The EGA adapter's I/O ports on the current machine: index and data ports of the sequencer, the
// graphics controller and the CRT controller, and the input status register.
//
// The CRT controller and the input status register answer at 3D4h/3D5h/3DAh while a colour mode
// is set and at 3B4h/3B5h/3BAh in monochrome operation (mode 7); the other set is not decoded.
#include "platform/ports.h"

#include "platform/diagnostics.h"
#include "platform/machine.h"

namespace pc {
namespace {

constexpr std::uint8_t kUnusedPort = 0xFF;

// Register reached through the data port, for writing (nullptr: not emulated) together with the
// bits it holds.
struct RegisterSlot {
  std::uint8_t* reg = nullptr;
  std::uint8_t bits = 0xFF;
};

RegisterSlot sequencerRegister(Sequencer& s) {
  if (s.index == kSeqMapMask) return {&s.mapMask, 0x0F};
  return {};
}

RegisterSlot graphicsRegister(GraphicsController& g) {
  switch (g.index) {
    case kGcSetReset: return {&g.setReset, 0x0F};
    case kGcEnableSetReset: return {&g.enableSetReset, 0x0F};
    case kGcColourCompare: return {&g.colourCompare, 0x0F};
    case kGcDataRotate: return {&g.dataRotate, 0x1F};
    case kGcReadMapSelect: return {&g.readMapSelect, 0x03};
    case kGcMode: return {&g.mode, 0x3F};
    case kGcMiscellaneous: return {&g.miscellaneous, 0x0F};
    case kGcColourDontCare: return {&g.colourDontCare, 0x0F};
    case kGcBitMask: return {&g.bitMask, 0xFF};
    default: return {};
  }
}

RegisterSlot crtcRegister(CrtController& c) {
  switch (c.index) {
    case kCrtcCursorStart: return {&c.cursorStart, 0x3F};
    case kCrtcCursorEnd: return {&c.cursorEnd, 0x7F};
    case kCrtcStartHigh: return {&c.startHigh, 0xFF};
    case kCrtcStartLow: return {&c.startLow, 0xFF};
    case kCrtcCursorHigh: return {&c.cursorHigh, 0xFF};
    case kCrtcCursorLow: return {&c.cursorLow, 0xFF};
    case kCrtcUnderline: return {&c.underline, 0x7F};
    default: return {};
  }
}

// For the log: an access through a data port to a register the adapter does not have.
[[gnu::cold, gnu::noinline]] void logMissingRegister(const char* block, std::uint8_t index,
                                                     const std::uint8_t* written) {
  if (written)
    TROLLDYP_LOG(kLogPorts, "OUT %s register %02Xh, %02Xh: not a register of the adapter; ignored",
                 block, index, *written);
  else
    TROLLDYP_LOG(kLogPorts, "IN %s register %02Xh: not a register of the adapter; FFh", block,
                 index);
}

// The data port's register: stored, or (not one of the adapter's) logged.
void storeOrLog(RegisterSlot slot, std::uint8_t value, const char* block, std::uint8_t index) {
  if (slot.reg) [[likely]]
    *slot.reg = value & slot.bits;
  else logMissingRegister(block, index, &value);
}

std::uint8_t loadOrLog(RegisterSlot slot, const char* block, std::uint8_t index) {
  if (slot.reg) [[likely]]
    return *slot.reg;
  logMissingRegister(block, index, nullptr);
  return kUnusedPort;
}

// The ports of the CRT controller and input status register the current mode decodes.
struct CrtcPorts {
  std::uint16_t index, data, status;
};

CrtcPorts crtcPorts(const EgaAdapter& ega) {
  if (ega.geometry.monochrome) return {kMonoCrtcIndexPort, kMonoCrtcDataPort, kMonoInputStatusPort};
  return {kCrtcIndexPort, kCrtcDataPort, kInputStatusPort};
}

}  // namespace

// OUT DX, AL
void outb(std::uint16_t port, std::uint8_t value) {
  EgaAdapter& ega = machine().ega;
  switch (port) {
    case kSequencerIndexPort: ega.sequencer.index = value & 0x07; return;
    case kSequencerDataPort:
      storeOrLog(sequencerRegister(ega.sequencer), value, "sequencer", ega.sequencer.index);
      return;
    case kGraphicsIndexPort: ega.graphics.index = value & 0x0F; return;
    case kGraphicsDataPort:
      storeOrLog(graphicsRegister(ega.graphics), value, "graphics controller", ega.graphics.index);
      return;
    default: break;
  }
  const CrtcPorts crtc = crtcPorts(ega);
  if (port == crtc.index) ega.crtc.index = value & 0x1F;
  else if (port == crtc.data)
    storeOrLog(crtcRegister(ega.crtc), value, "CRT controller", ega.crtc.index);
  else TROLLDYP_LOG(kLogPorts, "OUT %04Xh, %02Xh: no such port here; ignored", port, value);
}

// OUT DX, AX: AL to the port, AH to the next one.
void outw(std::uint16_t port, std::uint16_t value) {
  outb(port, static_cast<std::uint8_t>(value & 0xFF));
  outb(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

// IN AL, DX
std::uint8_t inb(std::uint16_t port) {
  EgaAdapter& ega = machine().ega;
  switch (port) {
    case kSequencerIndexPort: return ega.sequencer.index;
    case kSequencerDataPort:
      return loadOrLog(sequencerRegister(ega.sequencer), "sequencer", ega.sequencer.index);
    case kGraphicsIndexPort: return ega.graphics.index;
    case kGraphicsDataPort:
      return loadOrLog(graphicsRegister(ega.graphics), "graphics controller", ega.graphics.index);
    default: break;
  }
  const CrtcPorts crtc = crtcPorts(ega);
  if (port == crtc.index) return ega.crtc.index;
  if (port == crtc.data) return loadOrLog(crtcRegister(ega.crtc), "CRT controller", ega.crtc.index);
  if (port == crtc.status) {
    // Display enable and vertical retrace come and go with every read, so any wait ends.
    ega.inputStatus ^= 0x01 | kVerticalRetraceBit;
    return ega.inputStatus;
  }
  TROLLDYP_LOG(kLogPorts, "IN %04Xh: no such port here; FFh", port);
  return kUnusedPort;
}

}  // namespace pc
