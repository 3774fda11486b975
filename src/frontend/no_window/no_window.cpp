// The window frontend of a build without the window (TROLLDYP_WINDOW off, as in the cross
// builds): it never starts, and says that no display can be opened, so that --display auto takes
// the terminal and --display sdl gives one line on standard error.
#include <memory>

#include "frontend/sdl/sdl_frontend.h"

namespace frontend::sdl {
namespace {

class NoWindow : public Frontend {
 public:
  bool start(std::string& error) override {
    error = "no display can be opened: this build has no window";
    return false;
  }
  bool lacksDisplay() const override { return true; }
};

}  // namespace

std::unique_ptr<Frontend> makeSdlFrontend(const Options&) { return std::make_unique<NoWindow>(); }

}  // namespace frontend::sdl
