// Screenshots from the window: the screen as the user sees it (at 4:3, render/monitor_frame.h,
// unless the window shows raw pixels with --aspect square), written as a PNG file into the host
// folder of the machine's drive under the first free name TROLLDYP-000.PNG ..
// TROLLDYP-999.PNG, whole or not at all (see host/whole_file.h). A name is taken only while it is
// free, so an existing file is never overwritten.
#pragma once

#include <optional>
#include <string>

#include "frontend/render/frame.h"

namespace frontend::sdl {

// The name of the file written, or nothing with a one-line message.
std::optional<std::string> writeScreenshot(const render::Frame& frame, std::string& error);

}  // namespace frontend::sdl
