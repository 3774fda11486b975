#include "frontend/sdl/bell.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontend/sdl/sdl_library.h"

namespace frontend::sdl {
namespace {

constexpr int kToneHz = 896;             // the BIOS divides the timer's 1.19 MHz by 1331
constexpr int kToneMs = 31 * 1000 / 64;  // the BIOS beeps for 31/64 s
constexpr int kEdgeMs = 3;               // short ramps at both ends keep the tone free of clicks
constexpr std::int16_t kAmplitude = 6000;

}  // namespace

Bell::~Bell() { close(); }

void Bell::close() {
  if (device_ == 0) return;
  sdl2().CloseAudioDevice(device_);
  sdl2().QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

bool Bell::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (sdl2().InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec got{};
  device_ = sdl2().OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    sdl2().QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return false;
  }
  sampleRate_ = got.freq;
  sdl2().PauseAudioDevice(device_, 0);
  return true;
}

void Bell::ring() {
  if (!open()) return;
  const int samples = sampleRate_ * kToneMs / 1000;
  const Uint32 toneBytes = static_cast<Uint32>(samples) * sizeof(std::int16_t);
  // Bells in quick succession join into one longer tone, as the loudspeaker would; more than one
  // tone is never kept waiting.
  if (sdl2().GetQueuedAudioSize(device_) > toneBytes) return;
  const int edge = sampleRate_ * kEdgeMs / 1000;
  std::vector<std::int16_t> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (static_cast<long>(i) * kToneHz * 2 / sampleRate_) % 2 == 0;
    const int ramp = std::min({i, samples - 1 - i, edge});
    const long level = static_cast<long>(kAmplitude) * ramp / (edge > 0 ? edge : 1);
    tone[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(high ? level : -level);
  }
  sdl2().QueueAudio(device_, tone.data(), toneBytes);
}

}  // namespace frontend::sdl
