#include "platform/bios_printer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"

namespace bios {
namespace {

void giveUp(pc::PrinterPort& port, int error) {
  std::fprintf(stderr,
               "trolldyp: cannot write the printer file %s: %s; printer output is dropped\n",
               port.path.c_str(), std::strerror(error));
  if (port.file) std::fclose(port.file);
  port.file = nullptr;
  port.failed = true;
}

}  // namespace

// INT 17h AH=00h: print one character. The byte goes to the printer file at once (the file is
// flushed after every byte, as a printer port takes one byte at a time), so a full disk or a lost
// file shows at the byte where it happens.
std::uint8_t printCharacter(std::uint16_t printer, std::uint8_t character) {
  pc::Machine& m = pc::machine();
  ++m.counters.printer;
  if (printer != 0) return kPrinterFailed;  // only LPT1 is attached
  pc::PrinterPort& port = m.printer;
  if (port.failed) return kPrinterFailed;
  if (!port.file) {
    errno = 0;
    port.file = std::fopen(port.path.c_str(), "ab");
    if (!port.file) {
      giveUp(port, errno ? errno : EIO);
      return kPrinterFailed;
    }
  }
  errno = 0;
  if (std::fputc(character, port.file) == EOF || std::fflush(port.file) != 0) {
    giveUp(port, errno ? errno : EIO);
    return kPrinterFailed;
  }
  ++port.bytesPrinted;
  return kPrinterSelected;
}

}  // namespace bios
