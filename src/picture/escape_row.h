// The escape-time colours of one whole picture row, computed several pixels at a time.
//
// Each pixel goes through the operations of the per-point kernel (escape_iteration.h), in the
// same order, with the same roundings and the same stores to double (the two squares that one step
// ends with and the next begins with are evaluated once for both), so every colour is bit for bit
// the one the per-point kernel gives. What differs is the schedule: a few independent pixels of the
// row are in flight at once, one step of each in turn, and a pixel that escapes hands its slot to
// the next pixel of the row. The steps of one pixel form a long chain of dependent x87 operations
// (each rounding to double goes through memory); interleaving lets the processor overlap the
// chains of different pixels instead of waiting on one.
//
// The same kernels compute rows of any width (escapeWideRow), for pictures of other sizes.
//
// The row is computed by the kernel the settings name (kernel_choice.h): the x87 kernel here, or
// a vector kernel (escape_vector.h) that gives the same bits. The functions touch nothing but
// their arguments and the settings, so worker threads may call them; several threads may share
// one row through escapeRowShare.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "picture/kernel_choice.h"
#include "picture/picture.h"

// What a row needs of the picture: its window's left and bottom edges, the pixel steps and the
// iteration limit.
struct RowWindow {
  double xMin;
  double dx;
  double yMin;
  double dy;
  std::int16_t maxIter;
};

// The colour indices 0..15 of one row, pixel x at index x.
using RowColours = std::array<std::uint8_t, kPictureColumns>;

// Computes the colour index of every pixel x = 0..639 of the row k rows above the bottom one
// (ci = k·dy + yMin, cr = x·dx + xMin) into colours[x]. When `cancel` is given and becomes true,
// the row is abandoned at the next pixel that escapes and the result is false (colours then
// holds a partial row); otherwise the result is true.
bool escapeRowColours(const RowWindow& window, int k, RowColours& colours,
                      const std::atomic<bool>* cancel = nullptr);

// Pixels a thread takes from a shared row at a time: a sixteenth of the pixels left, but at
// least kSharedPixelsLeast and at most kSharedPixelsMost. Large batches while much of the row is
// left keep the threads off the shared counter; small ones near its end leave no thread with a
// long run of pixels when the others have none.
inline constexpr int kSharedPixelsLeast = 4;
inline constexpr int kSharedPixelsMost = 32;

// The same for a row that several threads compute together: `nextPixel` is the row's first pixel
// not yet taken, and each thread takes the pixels it computes from it, a batch at a time, until
// none is left. Only the pixels taken here are written. The result is how many were stored, or
// -1 when `cancel` became true (the pixels taken are then not all stored).
int escapeRowShare(const RowWindow& window, int k, RowColours& colours, std::atomic<int>& nextPixel,
                   const std::atomic<bool>* cancel = nullptr);

// The whole row with the given settings (whatever the process's are), adding what the kernel did
// to *stats when given.
void escapeRowWith(const RowWindow& window, int k, RowColours& colours,
                   const KernelSettings& settings, KernelStats* stats = nullptr);

// A row of a picture `columns` pixels wide (any width, 0 .. 32768): the colour index of every
// pixel x = 0 .. columns − 1 of the row k rows above the bottom one into colours[x], with
// cr = x·dx + xMin and ci = k·dy + yMin as the per-point path forms them (columnReal,
// rowImaginary), so each colour is the per-point kernel's; by the kernel the settings name.
void escapeWideRow(const RowWindow& window, int k, int columns, std::uint8_t* colours);
void escapeWideRowWith(const RowWindow& window, int k, int columns, std::uint8_t* colours,
                       const KernelSettings& settings, KernelStats* stats = nullptr);
