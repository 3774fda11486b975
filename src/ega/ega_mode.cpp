/*
 * Checks the adapter, enters video mode 10h and later restores the earlier mode, all through the
 * video BIOS. egaOpen records the earlier mode in egaMode; egaClose sets that mode once and then
 * marks it as used up. The processor flag set on the way selects the store width of the page
 * clear.
 */
#include "ega/ega_mode.h"

#include "ega/processor.h"
#include "platform/bios_video.h"

EgaModeState egaMode;

void egaModeReset() { egaMode = EgaModeState{}; }
bool egaModeAtStart() { return egaMode == EgaModeState{}; }

namespace {

// The adapter query (video BIOS function 12h, BL = 10h) leaves BL at 10h without an EGA-class BIOS.
constexpr std::uint8_t kNoEgaBios = 0x10;
constexpr std::uint8_t kMonochromeOperation = 1;
constexpr std::uint8_t kMemory64K = 0;
constexpr std::uint8_t kMemory256K = 3;

}  // namespace

int egaDetect() {
  const bios::EgaInformation info = bios::getEgaInformation();
  if (info.bl == kNoEgaBios || info.bh == kMonochromeOperation || info.bl == kMemory64K) return 1;
  return 0;
}

int egaOpen() {
  if (egaDetect() != 0) return 1;
  // Read before the switch, because afterwards the BIOS would report the new mode.
  egaMode.egaSavedMode = bios::getVideoState().mode;
  bios::setVideoMode(kEgaGraphicsMode);
  if (bios::getVideoState().mode != kEgaGraphicsMode) return 1;
  if (processorIs386(probeProcessor())) egaMode.cpuIs386 = true;
  return 0;
}

void egaClose() {
  if (egaMode.egaSavedMode == kEgaNoSavedMode) return;
  bios::setVideoMode(egaMode.egaSavedMode);
  egaMode.egaSavedMode = kEgaNoSavedMode;
}

int egaHas256K() {
  const bios::EgaInformation info = bios::getEgaInformation();
  if (info.bl == kNoEgaBios) return -1;
  return info.bl >= kMemory256K ? 1 : 0;
}
