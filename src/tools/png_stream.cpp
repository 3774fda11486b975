#include "tools/png_stream.h"

#include <png.h>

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

// The data's bands: large enough that a band's fresh dictionary costs little, small enough that
// a poster's rows keep every thread busy.
constexpr std::size_t kBandBytes = std::size_t{256} << 10;

void keepMessage(png_structp png, png_const_charp message) {
  auto* kept = static_cast<std::string*>(png_get_error_ptr(png));
  if (kept) *kept = message;
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

PngStream::PngStream(const std::string& path, int width, int height, Kind kind, unsigned threads)
    : output_(host::Folder(), path), width_(static_cast<std::size_t>(width)) {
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
  data_ = std::make_unique<DeflateBands>(
      kCompressionLevel, kBandBytes, threads,
      [this](const std::uint8_t* data, std::size_t size) { return chunk("IDAT", data, size); });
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
  const bool grey = kind == Kind::Grey;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!grey) png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  return true;
}

bool PngStream::chunk(const char* type, const std::uint8_t* data, std::size_t size) {
  auto png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_chunk(png, reinterpret_cast<png_const_bytep>(type), data, size);
  return true;
}

void PngStream::fail() {
  const int error = errno;
  if (std::ferror(file_) && error != 0) failWrite(output_.path(), error);
  failFile("cannot write " + output_.path() + ": " +
           (message_.empty() ? std::string("libpng failed") : message_));
}

// Each row with the filter byte of no filtering: the pictures' runs of one colour and the
// sheets' white pack well as they are.
void PngStream::writeRow(const std::uint8_t* row) {
  static constexpr std::uint8_t kNoFilter = 0;
  if (!data_->append(&kNoFilter, 1) || !data_->append(row, width_)) fail();
}

void PngStream::finish(bool rename) {
  if (!data_->finish() || !chunk("IEND", nullptr, 0)) fail();
  file_ = nullptr;
  if (!output_.finish()) failWrite(output_.path(), output_.error());
  if (rename) commit();
}

void PngStream::commit() {
  if (!output_.commit()) failWrite(output_.path(), output_.error());
}

}  // namespace tools
