// The SDL2 functions that the window calls, as one table of function pointers, so that the window
// is the only part of trolldyp that loads SDL2 and its dozens of libraries (X11, Wayland, audio):
// the table comes from the window's module trolldyp-window.so (sdl_module.cpp, which alone links
// SDL2), loaded when the window starts (frontend/common/modules.h); a build without modules fills
// it in the executable.
//
// The window calls SDL through the table, sdl2().CreateWindow(...) for SDL_CreateWindow(...); a
// call the window starts to use gets its line in TROLLDYP_SDL_CALLS.
#pragma once

#include <SDL.h>

#include <string>

#include "frontend/common/modules.h"

// Each SDL2 function of the table, X(name) for SDL_name.
#define TROLLDYP_SDL_CALLS(X) \
  X(CloseAudioDevice)         \
  X(CreateRenderer)           \
  X(CreateTexture)            \
  X(CreateWindow)             \
  X(DestroyRenderer)          \
  X(DestroyTexture)           \
  X(DestroyWindow)            \
  X(FlushEvents)              \
  X(GetDisplayUsableBounds)   \
  X(GetError)                 \
  X(GetQueuedAudioSize)       \
  X(GetRendererOutputSize)    \
  X(GetWindowDisplayMode)     \
  X(GetWindowFlags)           \
  X(GetWindowID)              \
  X(GetWindowSize)            \
  X(Init)                     \
  X(InitSubSystem)            \
  X(OpenAudioDevice)          \
  X(PauseAudioDevice)         \
  X(PollEvent)                \
  X(PumpEvents)               \
  X(QueueAudio)               \
  X(Quit)                     \
  X(QuitSubSystem)            \
  X(RenderClear)              \
  X(RenderCopy)               \
  X(RenderPresent)            \
  X(RenderTargetSupported)    \
  X(SetHint)                  \
  X(SetRenderDrawColor)       \
  X(SetRenderTarget)          \
  X(SetTextureScaleMode)      \
  X(SetWindowFullscreen)      \
  X(SetWindowMinimumSize)     \
  X(SetWindowSize)            \
  X(SetWindowTitle)           \
  X(ShowCursor)               \
  X(StartTextInput)           \
  X(StopTextInput)            \
  X(UpdateTexture)            \
  X(WaitEventTimeout)

namespace frontend::sdl {

#define TROLLDYP_SDL_MEMBER(name) decltype(&::SDL_##name) name;
#define TROLLDYP_SDL_NAME(name) #name ","

struct SdlLibrary {
  ModuleStamp stamp;
  TROLLDYP_SDL_CALLS(TROLLDYP_SDL_MEMBER)
};

inline constexpr ModuleStamp kSdlStamp{moduleCallsHash(TROLLDYP_SDL_CALLS(TROLLDYP_SDL_NAME)),
                                       sizeof(SdlLibrary)};

#undef TROLLDYP_SDL_MEMBER
#undef TROLLDYP_SDL_NAME

inline constexpr const char* kWindowModule = "trolldyp-window.so";

// Loads the table on the first call (later calls give the first answer); false with a one-line
// message when the window's module cannot be had.
bool loadSdl(std::string& error);

// The table, loaded on the first call if need be (the window loads it when it starts).
const SdlLibrary& sdl2();

}  // namespace frontend::sdl

// The module's one exported function (sdl_module.cpp).
extern "C" const frontend::sdl::SdlLibrary* trolldypWindowLibrary();
