/*
 * Computes the colour indices of one picture row. The entry points differ in the pixel source they
 * build (a plain row, one on a shared counter, or a given width) and in where the settings come
 * from, and all of them go through computeRow. That sets up the floating-point state, derives the
 * row's ci and runs one vector or scalar kernel, whose result and statistics leave through
 * finishRow.
 */
#include "picture/escape_row.h"

#include "picture/escape_iteration.h"
#include "picture/escape_row_kernels.h"
#include "picture/escape_vector.h"
#include "picture/fp_environment.h"
#include "picture/pixel_steps.h"
#include "picture/row_pixels.h"

namespace {

// Adds what a kernel did to *stats when given, and passes its result on.
int finishRow(int result, KernelStats& local, const RowPixels& pixels, KernelStats* stats) {
  if (stats) {
    local.pixels += pixels.handedOut();
    // Added rather than assigned, so one KernelStats can total several rows; the caller clears it
    // when it wants a fresh count.
    stats->pixels += local.pixels;
    stats->iterations += local.iterations;
    stats->cycled += local.cycled;
    stats->iterationsSaved += local.iterationsSaved;
    stats->laneSteps += local.laneSteps;
    stats->fallbacks += local.fallbacks;
    stats->mismatches += local.mismatches;
    stats->exactPixels += local.exactPixels;
  }
  return result;
}

// The row k rows above the bottom one, with the pixels `pixels` gives, by the kernel the
// settings name, in the floating-point state every kernel needs.
int computeRow(const RowWindow& window, int k, std::uint8_t* colours,
               const std::atomic<bool>* cancel, RowPixels& pixels, const KernelSettings& settings,
               KernelStats* stats) {
  // A named local, so it lasts until the function returns and covers both rowImaginary and the
  // kernel call.
  const KernelFpEnvironment environment;
  const double ci = rowImaginary(k, window.dy, window.yMin);
  // With no step allowed every count is 0 and every colour 0.
  if (window.maxIter <= 0) {
    for (int x = pixels.next(); x >= 0; x = pixels.next()) colours[static_cast<std::size_t>(x)] = 0;
    return pixels.handedOut();
  }
  KernelStats local;
  int result = 0;
  switch (settings.kind) {
#if defined(__x86_64__)
    case KernelKind::Avx512:
      // Leaves the switch before any pixel is taken, so the scalar kernel below still has them all
      // to compute.
      if (!vectorLaneFits(ci)) break;
      result = escapeRowAvx512(window, ci, colours, cancel, pixels, settings, local);
      return finishRow(result, local, pixels, stats);
    case KernelKind::Avx2:
      if (!vectorLaneFits(ci)) break;
      result = escapeRowAvx2(window, ci, colours, cancel, pixels, settings, local);
      return finishRow(result, local, pixels, stats);
#endif
#if defined(__wasm__)
    case KernelKind::Simd128:
      if (!vectorLaneFits(ci)) break;
      result = escapeRowSimd128(window, ci, colours, cancel, pixels, settings, local);
      return finishRow(result, local, pixels, stats);
#endif
#if defined(__aarch64__)
    case KernelKind::Neon:
      if (!vectorLaneFits(ci)) break;
      result = escapeRowNeon(window, ci, colours, cancel, pixels, settings, local);
      return finishRow(result, local, pixels, stats);
#endif
    // A kind whose case is not compiled for this processor also lands here: Neon on x86-64 gets a
    // scalar kernel, not an error.
    default: break;
  }
    // The scalar kernels, also for rows whose ci the vector lanes cannot take.
#ifdef TROLLDYP_X87_EXTENDED
  if (settings.kind != KernelKind::Portable) {
    // An Avx2 row turned away above still runs here; only Portable goes past to the software
    // arithmetic.
    result = x87RowPixels(window, ci, colours, cancel, pixels, settings.cycles, local);
    return finishRow(result, local, pixels, stats);
  }
#endif
  result = portableRowPixels(window, ci, colours, cancel, pixels, settings.cycles, local);
  return finishRow(result, local, pixels, stats);
}

}  // namespace

bool escapeRowColours(const RowWindow& window, int k, RowColours& colours,
                      const std::atomic<bool>* cancel) {
  RowPixels pixels;
  // Only a result equal to the full width counts as a finished row; any smaller number gives
  // false.
  return computeRow(window, k, colours.data(), cancel, pixels, kernelSettings(), nullptr) ==
         kPictureColumns;
}

int escapeRowShare(const RowWindow& window, int k, RowColours& colours, std::atomic<int>& nextPixel,
                   const std::atomic<bool>* cancel) {
  // Calls for the same row must be given the same nextPixel to divide its pixels between them.
  RowPixels pixels(nextPixel);
  return computeRow(window, k, colours.data(), cancel, pixels, kernelSettings(), nullptr);
}

void escapeRowWith(const RowWindow& window, int k, RowColours& colours,
                   const KernelSettings& settings, KernelStats* stats) {
  RowPixels pixels;
  // The result can be dropped because no cancel flag is passed that could stop the row early.
  computeRow(window, k, colours.data(), nullptr, pixels, settings, stats);
}

void escapeWideRow(const RowWindow& window, int k, int columns, std::uint8_t* colours) {
  escapeWideRowWith(window, k, columns, colours, kernelSettings());
}

void escapeWideRowWith(const RowWindow& window, int k, int columns, std::uint8_t* colours,
                       const KernelSettings& settings, KernelStats* stats) {
  if (columns <= 0) return;
  RowPixels pixels(columns);
  // The raw pointer carries no size, so the caller must provide room for at least `columns`
  // entries.
  computeRow(window, k, colours, nullptr, pixels, settings, stats);
}
