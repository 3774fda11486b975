// PNG files of rendered frames (8-bit RGB, through libpng), and a reader for the same kind of
// file that tests and the golden-image checks use.
#pragma once

#include <optional>
#include <string>

#include "frontend/render/frame.h"
#include "host/folder.h"

namespace png {

// The frame as the bytes of an 8-bit RGB PNG file; nothing, with a one-line message, for an empty
// frame or when libpng fails.
std::optional<std::string> encodePng(const render::Frame& frame, std::string& error);

// Writes the frame as an 8-bit RGB PNG file at `path` (relative to `folder`, or absolute), created
// or replaced whole or not at all (see host/whole_file.h). On failure returns false with a
// one-line message naming the file.
bool writePng(const std::string& path, const render::Frame& frame, std::string& error,
              const host::Folder& folder = host::Folder());

// Reads a PNG file into an RGB frame (any PNG that libpng can turn into 8-bit RGB). On failure
// returns nothing with a one-line message naming the file.
std::optional<render::Frame> readPng(const std::string& path, std::string& error);

}  // namespace png
