/*
 * Encodes the frame once, then tries the numbered names upwards, leaving it to the write itself to
 * find out whether a name is taken.
 */
#include "frontend/sdl/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/png/png_file.h"
#include "host/whole_file.h"
#include "platform/machine.h"

namespace frontend::sdl {

std::optional<std::string> writeScreenshot(const render::Frame& frame, std::string& error) {
  const auto bytes = png::encodePng(frame, error);
  const host::Folder& folder = pc::machine().drive->hostFolder();
  for (int number = 0; bytes && number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "TROLLDYP-%03d.PNG", number);
    if (host::writeWhole(folder, name, *bytes, host::Existing::Keep)) return std::string(name);
    // Only a taken name moves on to the next number; any other failure ends the search with the
    // system's message.
    if (errno == EEXIST) continue;
    error = std::string("cannot write ") + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // When encoding failed the loop never ran, so error still holds the encoder's message.
  if (!bytes) {
    error = "cannot write a screenshot: " + error;
    return std::nullopt;
  }
  error = "TROLLDYP-000.PNG to TROLLDYP-999.PNG all exist";
  return std::nullopt;
}

}  // namespace frontend::sdl
