// The printer BIOS, INT 17h, for the first printer (LPT1): every byte printed is appended to the
// machine's printer file (`--printer`, default LPT1.PRN), which is created at the first byte; a
// relative path names a file of the drive's host folder (host::Drive::hostFolder).
//
// The printer always answers "selected, not busy" (status 90h). A printer file that cannot be
// written gives one warning on standard error; its bytes are dropped, the status then reports an
// I/O error and time-out (29h) and the program goes on. A failed append leaves the file with
// exactly the bytes it held before.
// Not provided: functions 01h (initialise) and 02h (status), printers other than 0 (a byte for
// another printer is dropped with status 29h).
#pragma once

#include <cstdint>

namespace bios {

inline constexpr std::uint8_t kPrinterSelected = 0x90;
inline constexpr std::uint8_t kPrinterFailed = 0x29;

// INT 17h AH=00h: print character AL on printer DX; returns the status byte (AH).
std::uint8_t printCharacter(std::uint16_t printer, std::uint8_t character);

}  // namespace bios
