#include "frontend/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/png/png_file.h"

namespace frontend::sdl {

std::optional<std::string> writeScreenshot(const render::Frame& frame, std::string& error) {
  for (int number = 0; number <= 999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "TROLLDYP-%03d.PNG", number);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = std::string("cannot create ") + name + ": " + std::strerror(errno);
      return std::nullopt;
    }
    ::close(fd);
    if (!png::writePng(name, frame, error)) {
      ::unlink(name);
      return std::nullopt;
    }
    return std::string(name);
  }
  error = "TROLLDYP-000.PNG to TROLLDYP-999.PNG all exist";
  return std::nullopt;
}

}  // namespace frontend::sdl
