// The PC's bell through the desktop's sound: the tone the BIOS makes on the loudspeaker for
// character 07h (896 Hz for 31/64 of a second, a square wave), queued so that the program goes on
// at once. The sound device is opened at the first bell; without one the bell is silent.
#pragma once

#include <SDL.h>

namespace frontend::sdl {

class Bell {
 public:
  Bell() = default;
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;
  ~Bell();

  void ring();
  // Gives the sound device back (before SDL ends).
  void close();

 private:
  bool open();

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool unavailable_ = false;  // opening failed once: stay silent
};

}  // namespace frontend::sdl
