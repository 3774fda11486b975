/*
 * Converts between rendered frames and PNG data through libpng's simplified png_image interface.
 * writePng() encodes the whole picture in memory with encodePng() before it touches the file, so
 * an encoding failure leaves the destination alone; readPng() goes the other way, straight from
 * the file into a frame.
 */
#include "frontend/png/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "host/whole_file.h"

namespace png {

std::optional<std::string> encodePng(const render::Frame& frame, std::string& error) {
  // libpng gets a bare pointer and takes the pixels as tightly packed rows, so the size must match
  // exactly: a 2 by 2 frame needs 12 bytes.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() != std::size_t(frame.width) * std::size_t(frame.height) * 3) {
    error = "the frame is empty";
    return std::nullopt;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer this call writes no image and reports the bytes needed in size; the second
  // call takes size as the buffer's capacity.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, frame.rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, frame.rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

bool writePng(const std::string& path, const render::Frame& frame, std::string& error,
              const host::Folder& folder) {
  const auto bytes = encodePng(frame, error);
  if (!bytes) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  if (!host::writeWhole(folder, path, *bytes)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<render::Frame> readPng(const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  render::Frame frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  // PNG_IMAGE_SIZE depends on image.format, so the format has to be set first.
  frame.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return frame;
}

}  // namespace png
