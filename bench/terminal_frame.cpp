// What a typical frame of the terminal frontend costs in bytes sent and in time: the menu opening
// over the about box (the cells that change), a full redraw of the menu (after a resize or
// Ctrl-L), and one refresh of the picture while rows are computed, as sixels and as symbols.
//
// The states come from one run of the program, driven by key scripts: at each wait for a key
// after a script the machine is copied, then the next script is typed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontend/common/key_script.h"
#include "frontend/common/script_player.h"
#include "frontend/render/frame.h"
#include "frontend/terminal/cell_screen.h"
#include "frontend/terminal/picture.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace {

using namespace frontend::terminal;

// Types each script in turn and copies the machine when the program waits after it.
class StateCollector : public pc::HostEvents {
 public:
  explicit StateCollector(std::vector<std::string> scripts) : scripts_(std::move(scripts)) {
    next();
  }
  void keyCheck() override { player_->keyCheck(); }
  void idle() override { waitForKey(); }
  void keyWait() override { waitForKey(); }
  std::vector<pc::Machine> states;

 private:
  void next() {
    std::string error;
    auto tokens = frontend::parseKeyScript(scripts_[states.size()], error);
    player_ = std::make_unique<frontend::ScriptPlayer>(std::move(*tokens), nullptr);
  }
  void waitForKey() {
    if (player_->wait()) return;
    states.push_back(pc::machine());
    if (states.size() == scripts_.size()) throw pc::ExitRequest{0};
    next();
  }
  std::vector<std::string> scripts_;
  std::unique_ptr<frontend::ScriptPlayer> player_;
};

enum State { kAboutBox, kMenu, kFirstRow, kWholePicture };

const std::vector<pc::Machine>& states() {
  static const std::vector<pc::Machine> collected = [] {
    pc::MachineConfig config;
    config.threads = 1;
    pc::boot(config);
    StateCollector collector({"", "{Esc}", "V{poll 1}{Esc}", "{Esc}V"});
    pc::attachHost(&collector);
    try {
      programMain();
    } catch (const pc::ExitRequest&) {
    }
    pc::attachHost(nullptr);
    return collector.states;
  }();
  return collected;
}

void BM_MenuOpensOverTheAboutBox(benchmark::State& state) {
  const Grid about = textGrid(states()[kAboutBox], 80, 25, true);
  const Grid menu = textGrid(states()[kMenu], 80, 25, true);
  Painter painter(ColourDepth::TrueColour);
  std::string out;
  painter.paint(about, std::nullopt, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    painter.paint(menu, std::nullopt, out);
    bytes = out.size();
    out.clear();
    painter.paint(about, std::nullopt, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_MenuOpensOverTheAboutBox);

void BM_FullRedrawOfTheMenu(benchmark::State& state) {
  const ColourDepth depth = ColourDepth(state.range(0));
  Painter painter(depth);
  std::string out;
  for (auto _ : state) {
    out.clear();
    painter.invalidate();
    const Grid menu = textGrid(states()[kMenu], 80, 25, true);
    painter.paint(menu, std::nullopt, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_FullRedrawOfTheMenu)
    ->Arg(int(ColourDepth::Ansi16))
    ->Arg(int(ColourDepth::Xterm256))
    ->Arg(int(ColourDepth::TrueColour));

// One refresh of the picture while rows are computed: render the frame and send it whole.
void BM_PictureRefresh(benchmark::State& state) {
  const GraphicsKind kind = GraphicsKind(state.range(0));
  const int stateIndex = int(state.range(1));
  PictureView view(kind, ColourDepth::TrueColour, 0, 0);
  render::Fonts fonts;
  render::Frame frame;
  std::string out;
  for (auto _ : state) {
    out.clear();
    view.invalidate();
    render::renderFrame(states()[std::size_t(stateIndex)], fonts, render::Phase{}, frame);
    view.show(frame, tty::Size{80, 25, 0, 0}, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_PictureRefresh)
    ->ArgNames({"kind", "state"})
    ->Args({int(GraphicsKind::Sixel), kFirstRow})
    ->Args({int(GraphicsKind::Sixel), kWholePicture})
    ->Args({int(GraphicsKind::Symbols), kFirstRow})
    ->Args({int(GraphicsKind::Symbols), kWholePicture})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
