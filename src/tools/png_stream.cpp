#include "tools/png_stream.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "frontend/render/colour.h"
#include "picture/picture.h"

namespace tools {

namespace {

// Fast compression: a picture of 16 colours, or a sheet that is mostly white, packs well at the
// lowest levels, and the file is written while the rows are computed.
constexpr int kCompressionLevel = 1;

void keepMessage(png_structp png, png_const_charp message) {
  auto* kept = static_cast<std::string*>(png_get_error_ptr(png));
  if (kept) *kept = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

PngStream::PngStream(const std::string& path, int width, int height, Kind kind)
    : output_(host::Folder(), path) {
  if (!output_.started()) failWrite(path, output_.error());
  file_ = output_.stream();
  if (!file_) failWrite(path, output_.error());
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &message_, keepMessage, ignoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  png_ = png;
  info_ = info;
  if (!png || !info) failFile("cannot write " + path + ": out of memory");
  if (!start(width, height, kind)) fail();
}

PngStream::~PngStream() {
  auto png = static_cast<png_structp>(png_);
  auto info = static_cast<png_infop>(info_);
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
}

bool PngStream::start(int width, int height, Kind kind) {
  auto png = static_cast<png_structp>(png_);
  auto info = static_cast<png_infop>(info_);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const render::Rgb rgb = render::egaColour(defaultPalette[i]);
    palette[i] = png_color{rgb.r, rgb.g, rgb.b};
  }
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file_);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  const bool grey = kind == Kind::Grey;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!grey) png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  return true;
}

bool PngStream::rowRaw(const std::uint8_t* row) {
  auto png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool PngStream::endRaw() {
  auto png = static_cast<png_structp>(png_);
  auto info = static_cast<png_infop>(info_);
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

void PngStream::fail() {
  const int error = errno;
  if (std::ferror(file_) && error != 0) failWrite(output_.path(), error);
  failFile("cannot write " + output_.path() + ": " +
           (message_.empty() ? std::string("libpng failed") : message_));
}

void PngStream::writeRow(const std::uint8_t* row) {
  if (!rowRaw(row)) fail();
}

void PngStream::finish(bool rename) {
  if (!endRaw()) fail();
  file_ = nullptr;
  if (!output_.finish()) failWrite(output_.path(), output_.error());
  if (rename) commit();
}

void PngStream::commit() {
  if (!output_.commit()) failWrite(output_.path(), output_.error());
}

}  // namespace tools
