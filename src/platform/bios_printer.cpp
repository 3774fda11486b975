#include "platform/bios_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/diagnostics.h"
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

// INT 17h AH=00h: print one character. The byte goes to the printer file at once (as a printer
// port takes one byte at a time), so a full disk or a lost file shows at the byte where it happens.
std::uint8_t printCharacter(std::uint16_t printer, std::uint8_t character) {
  pc::Machine& m = pc::machine();
  ++m.counters.printer;
  if (printer != 0) {  // only LPT1 is attached
    TROLLDYP_LOG(pc::kLogInt, "INT 17h AH=00h DX=%u: no such printer (only LPT1); status 29h",
                 printer);
    return kPrinterFailed;
  }
  pc::PrinterPort& port = m.printer;
  if (port.failed) return kPrinterFailed;
  if (!port.file) {
    // A relative path is a file of the drive's host folder (the current directory by default).
    errno = 0;
    const int fd = ::openat(m.drive->hostFolder().fd(), port.path.c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    port.file = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (fd >= 0 && !port.file) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
    if (!port.file) {
      giveUp(port, errno ? errno : EIO);
      return kPrinterFailed;
    }
  }
  // The byte goes straight to the descriptor (the stream holds nothing buffered that a later close
  // could write). A failed append is cut off again, so the file keeps exactly the bytes printed
  // before it.
  const int fd = fileno(port.file);
  struct stat before {};
  const bool measured = fstat(fd, &before) == 0;
  ssize_t put = -1;
  do put = ::write(fd, &character, 1);
  while (put < 0 && errno == EINTR);
  if (put != 1) {
    const int error = put == 0 ? ENOSPC : errno;
    if (measured) (void)::ftruncate(fd, before.st_size);
    giveUp(port, error);
    return kPrinterFailed;
  }
  ++port.bytesPrinted;
  return kPrinterSelected;
}

}  // namespace bios
