/*
 * Draws the dots of printed sheets as grey pixels for PNG or as filled circles for PDF. For a PNG
 * each dot is snapped to one of 16 × 16 sub-pixel phases, and the stamp for that phase, built on
 * first use, is laid over the sheet. The PNG files are committed together after the last sheet,
 * the PDF after cairo has reported success. Without TROLLDYP_HAVE_PDF the PDF function only
 * reports a usage failure.
 */
#include "tools/sheet_output.h"

#ifdef TROLLDYP_HAVE_PDF
#include <cairo-pdf.h>
#include <cairo.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "host/whole_file.h"
#include "tools/png_stream.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

// Sub-pixel positions of a dot's centre that get a stamp of their own.
constexpr int kPhases = 16;

// The grey coverage of a round dot centred at a sub-pixel phase, in a square of pixels.
struct Stamp {
  int size = 0;                    // pixels across
  // Negative: -3 starts the stamp three pixels left of (above) the pixel that holds the centre.
  int origin = 0;                  // the stamp's left (top) pixel relative to the centre's pixel
  std::vector<std::uint8_t> grey;  // 255 untouched .. 0 fully inked
};

// The stamps of one dot radius, indexed by phase. The vector keeps its size after construction, so
// a reference from at() stays valid as long as this object.
class Stamps {
 public:
  explicit Stamps(double radius) : radius_(radius) {
    // The extra pixel makes room for the soft edge and the shift of the phase: radius 1.5 gives a
    // reach of 3, an origin of -3 and 7 pixels across.
    const int reach = static_cast<int>(std::ceil(radius + 1));
    origin_ = -reach;
    size_ = 2 * reach + 1;
    stamps_.resize(kPhases * kPhases);
  }

  const Stamp& at(int phaseX, int phaseY) {
    Stamp& stamp = stamps_[static_cast<std::size_t>(phaseY * kPhases + phaseX)];
    // Size 0 marks a stamp not drawn yet.
    if (stamp.size == 0) {
      stamp.size = size_;
      stamp.origin = origin_;
      stamp.grey.resize(static_cast<std::size_t>(size_ * size_));
      // The middle of the phase's interval, so phase 0 stands for 1/32 of a pixel and phase 15 for
      // 31/32.
      const double cx = (phaseX + 0.5) / kPhases, cy = (phaseY + 0.5) / kPhases;
      for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
          // Coverage of the pixel by the disc, from its centre's distance, edges a pixel soft.
          const double d = std::hypot(origin_ + x + 0.5 - cx, origin_ + y + 0.5 - cy);
          // With radius 1.5, a pixel 1 away is covered fully (grey 0), one 1.5 away by half (grey
          // 128), and one 2 away not at all (255).
          const double cover = std::clamp(radius_ + 0.5 - d, 0.0, 1.0);
          stamp.grey[static_cast<std::size_t>(y * size_ + x)] =
              static_cast<std::uint8_t>(std::lround(255 * (1 - cover)));
        }
    }
    return stamp;
  }

 private:
  double radius_;
  int origin_ = 0;
  int size_ = 0;
  std::vector<Stamp> stamps_;
};

#ifdef TROLLDYP_HAVE_PDF
// A short write becomes a cairo error, which stays in the surface's status until writeSheetsPdf()
// reads it.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                      : CAIRO_STATUS_WRITE_ERROR;
}
#endif

}  // namespace

std::string sheetPath(const std::string& path, int n, int count) {
  if (count <= 1) return path;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts only in the last part of the path, and not as the first character after the
  // slash: "a.b/out" becomes "a.b/out-1" and "dir/.out" becomes "dir/.out-1".
  const std::size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
                             ? dot
                             : path.size();
  const std::size_t digits = std::to_string(count).size();
  std::string number = std::to_string(n);
  if (number.size() < digits) number.insert(0, digits - number.size(), '0');
  return path.substr(0, at) + "-" + number + path.substr(at);
}

SheetRaster rasteriseSheet(const Sheet& sheet, const Paper& paper, int dpi) {
  SheetRaster raster;
  const double scale = static_cast<double>(dpi) / kUnitsPerInch;  // pixels a unit
  // At least one pixel, however small the paper or the resolution.
  raster.width = std::max(1, static_cast<int>(std::lround(paper.width * scale)));
  raster.height = std::max(1, static_cast<int>(std::lround(paper.height * scale)));
  raster.grey.assign(static_cast<std::size_t>(raster.width) * raster.height, 255);
  Stamps stamps(kDotDiameter / 2.0 * scale);
  for (const Dot& dot : sheet.dots) {
    const double px = dot.x * scale, py = dot.y * scale;
    // Floor, not truncation, so that a dot left of or above the sheet still gets a fraction of 0
    // or more.
    const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py));
    // At 10.3 the pixel is 10 and the phase 4 (0.3 × 16 = 4.8). The limit matters for a position a
    // hair below zero, whose fraction can round to 1.0 and would give phase 16.
    const int phaseX = std::min(kPhases - 1, static_cast<int>((px - cx) * kPhases));
    const int phaseY = std::min(kPhases - 1, static_cast<int>((py - cy) * kPhases));
    const Stamp& stamp = stamps.at(phaseX, phaseY);
    for (int y = 0; y < stamp.size; ++y) {
      const int ry = cy + stamp.origin + y;
      // A dot over the edge keeps the part that lies on the sheet.
      if (ry < 0 || ry >= raster.height) continue;
      std::uint8_t* row = raster.grey.data() + static_cast<std::size_t>(ry) * raster.width;
      const std::uint8_t* ink = stamp.grey.data() + static_cast<std::size_t>(y) * stamp.size;
      for (int x = 0; x < stamp.size; ++x) {
        const int rx = cx + stamp.origin + x;
        // The darker value wins, so overlapping dots do not add up and their order makes no
        // difference.
        if (rx >= 0 && rx < raster.width) row[rx] = std::min(row[rx], ink[x]);
      }
    }
  }
  return raster;
}

void writeSheetsPng(const std::vector<Sheet>& sheets, const Paper& paper, int dpi,
                    const std::string& path) {
  // Holds the finished files until all sheets are done; a failure on a later sheet throws before
  // the first commit.
  std::vector<std::unique_ptr<PngStream>> files;
  for (std::size_t n = 0; n < sheets.size(); ++n) {
    const SheetRaster raster = rasteriseSheet(sheets[n], paper, dpi);
    auto png = std::make_unique<PngStream>(
        sheetPath(path, static_cast<int>(n + 1), static_cast<int>(sheets.size())), raster.width,
        raster.height, PngStream::Kind::Grey);
    for (int y = 0; y < raster.height; ++y)
      png->writeRow(raster.grey.data() + static_cast<std::size_t>(y) * raster.width);
    // Passing false leaves the commit to the loop below.
    png->finish(false);
    files.push_back(std::move(png));
  }
  for (auto& png : files) png->commit();
}

#ifndef TROLLDYP_HAVE_PDF

// A build without cairo (TROLLDYP_PDF off, as the cross builds are) writes PNG sheets only.
void writeSheetsPdf(const std::vector<Sheet>&, const Paper&, const std::string& path) {
  failUsage("this build writes no PDF (" + path + "); use an .png output");
}

#else

void writeSheetsPdf(const std::vector<Sheet>& sheets, const Paper& paper, const std::string& path) {
  host::WholeFile output(host::Folder(), path);
  if (!output.started()) failWrite(path, output.error());
  std::FILE* file = output.stream();
  if (!file) failWrite(path, output.error());
  // PDF lengths are 72 to the inch. The page size is converted here, and the scale set below lets
  // the dots be drawn in sheet units.
  const double points = 72.0 / kUnitsPerInch;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      writeToFile, file, paper.width * points, paper.height * points);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, points, points);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const Sheet& sheet : sheets) {
    // One path of every dot on the sheet, filled at once: the overlaps are inked once.
    for (const Dot& dot : sheet.dots) {
      // Without a new sub-path, cairo would join each circle to the one before it with a straight
      // line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, dot.x, dot.y, kDotDiameter / 2.0, 0, 2 * std::numbers::pi);
    }
    // Filling also clears the path, so the next sheet starts empty.
    cairo_fill(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the document, so the status is read after it, and before the
  // surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    failFile("cannot write " + path + ": " + cairo_status_to_string(status));
  // Reached only when cairo succeeded, since failFile() throws.
  if (!output.commit()) failWrite(path, output.error());
}

#endif

}  // namespace tools
