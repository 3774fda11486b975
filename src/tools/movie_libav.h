// The video module's entry points: the one place where libavcodec and libavformat are used
// (movie_libav.cpp) is built as a module of its own (trolldyp-video.so) that the movie tool loads
// when it writes a video, so that the program and the other tools never load those libraries.
// The calls have C linkage and plain arguments; a failure comes back as a message.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Raised when the calls change, so that a module of another build is refused.
inline constexpr int kVideoModuleAbi = 1;

struct TrolldypVideo;

struct TrolldypVideoSettings {
  const char* path;  // the file to write (created or emptied)
  int width;         // even, as 4:2:0 chroma needs
  int height;        // even
  int fps;
  int threads;  // threads the encoder may use
  int webm;     // 1: WebM with VP9; 0: MP4 with H.264
};

struct TrolldypVideoCalls {
  int abi;  // kVideoModuleAbi
  // Opens the encoder and starts the file; nullptr with a message on failure.
  TrolldypVideo* (*open)(const TrolldypVideoSettings* settings, char* error, std::size_t size);
  // The next frame in 8-bit YUV 4:2:0: the lightness width × height, then the two colour
  // differences (width / 2) × (height / 2) each, rows back to back. 0, or -1 with a message.
  int (*frame)(TrolldypVideo* video, const std::uint8_t* luma, const std::uint8_t* cb,
               const std::uint8_t* cr, char* error, std::size_t size);
  // Ends the stream and closes the file. 0, or -1 with a message.
  int (*finish)(TrolldypVideo* video, char* error, std::size_t size);
  // Frees what open made (after finish, or instead of it).
  void (*close)(TrolldypVideo* video);
};

// The module's one exported symbol.
const TrolldypVideoCalls* trolldypVideoCalls();
}
