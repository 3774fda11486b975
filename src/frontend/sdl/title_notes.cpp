/*
 * Builds Norwegian texts for the title bar; the printer watch compares the port with what it
 * remembered from the previous check, so an unchanged port gives no note.
 */
#include "frontend/sdl/title_notes.h"

#include <filesystem>
#include <system_error>

namespace frontend::sdl {

std::string groupedDigits(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A blank goes in where the digits left are a multiple of three: in 28748 before index 2.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string exitedTitle(int code) {
  return "TROLLDYP er avsluttet (kode " + std::to_string(code) + ") – trykk en tast for å lukke";
}

std::optional<std::string> PrinterWatch::check(const pc::PrinterPort& port) {
  const bool newFailure = port.failed && !failureSeen_;
  const bool printed = port.bytesPrinted != bytesSeen_;
  failureSeen_ = port.failed;
  bytesSeen_ = port.bytesPrinted;
  // A failure goes first; bytes counted in the same look are not noted later, since both fields
  // are already updated.
  if (newFailure) return "utskriften kunne ikke skrives til " + port.path;
  if (!printed) return std::nullopt;
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(port.path, error);
  if (error) size = port.bytesPrinted;
  return "utskrift lagt til " + port.path + " (" + groupedDigits(size) + " byte)";
}

}  // namespace frontend::sdl
