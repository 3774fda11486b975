/*
 * Clears, selects and shows display pages, using the segments and start addresses kept in
 * egaDriver. Drawing and display are independent: egaSetDrawPage changes only the segment that
 * later memory accesses use, while egaShowPage programs the CRT controller and brings the BIOS
 * data area into line. The viewport is only stored here, without a check.
 */
#include "ega/ega_pages.h"

#include "ega/ega_driver.h"
#include "ega/ega_mode.h"
#include "ega/ega_registers.h"
#include "platform/bios_data_area.h"
#include "platform/memory.h"

namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;
constexpr std::uint8_t kPageCount = 2;

}  // namespace

void egaClearPage() {
  // With all eight bits writable and set/reset off, the zeros stored below reach the planes
  // instead of the drawing colour.
  egaWriteGraphics(pc::kGcBitMask, 0xFF);
  egaWriteGraphics(pc::kGcEnableSetReset, 0x00);
  const pc::FarPtr page{egaDriver.egaDrawSegment, 0};
  if (egaMode.cpuIs386) {
    // A 32-bit store reaches the adapter's 8-bit bus as its bytes in turn.
    for (std::uint32_t offset = 0; offset < kEgaPageBytes; offset += 4) {
      pc::writeWord(page + offset, 0);
      pc::writeWord(page + (offset + 2), 0);
    }
  } else {
    for (std::uint32_t offset = 0; offset < kEgaPageBytes; offset += 2)
      pc::writeWord(page + offset, 0);
  }
  // Set/reset gets the drawing colour back, so that a plot after the clear draws egaColor.
  egaWriteGraphics(pc::kGcSetReset, egaDriver.egaColor);
  egaWriteGraphics(pc::kGcEnableSetReset, kAllPlanes);
}

void egaSetDrawPage(std::uint8_t page) {
  if (page >= kPageCount) return;
  egaDriver.egaDrawSegment = egaDriver.egaPageSegment[page];
}

void egaShowPage(std::uint8_t page) {
  if (page >= kPageCount) return;
  bda::writeByte(bda::kActivePage, page);
  const std::uint16_t start = egaDriver.egaPageStart[page];
  // For page 1 the start is 8000h, so the high register gets 80h and the low one 00h.
  egaWriteCrtc(pc::kCrtcStartHigh, static_cast<std::uint8_t>(start >> 8));
  egaWriteCrtc(pc::kCrtcStartLow, static_cast<std::uint8_t>(start & 0xFF));
  bda::writeWord(bda::kPageStart, start);
}

void egaSetViewport(std::uint16_t originX, std::uint16_t originY, std::uint16_t limitX,
                    std::uint16_t limitY) {
  egaDriver.egaViewport = EgaViewport{originX, originY, limitX, limitY};
}
