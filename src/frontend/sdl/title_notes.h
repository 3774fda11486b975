// The notes that the window shows in its title bar about things the program did not show itself:
// where the printer's output went, and that the run has ended with a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/machine.h"

namespace frontend::sdl {

// A count with its thousands grouped by blanks: 28748 as "28 748".
std::string groupedDigits(std::uint64_t value);

// The title after the program ended with exit code `code` (not 0), while the window waits for a
// key or a close: "TROLLDYP er avsluttet (kode 255) – trykk en tast for å lukke".
std::string exitedTitle(int code);

// Watches the printer port between the program's waits for a key: once bytes were printed since
// the last look, says where they went ("utskrift lagt til LPT1.PRN (28 748 byte)", the size of
// the printer file), or that the printer file could not be written ("utskriften kunne ikke
// skrives til LPT1.PRN").
class PrinterWatch {
 public:
  std::optional<std::string> check(const pc::PrinterPort& port);

 private:
  std::uint64_t bytesSeen_ = 0;
  bool failureSeen_ = false;
};

}  // namespace frontend::sdl
