// The scalar row kernels behind escape_row.cpp: each computes the pixels `pixels` gives of the row
// at ci into colours[x], adds what it did to `stats`, and returns the number of pixels stored, or
// -1 when `cancel` became true. Both give bit for bit the per-point kernel's colours.
#pragma once

#include <atomic>
#include <cstdint>

#include "numeric/extended.h"
#include "picture/escape_row.h"
#include "picture/kernel_choice.h"
#include "picture/row_pixels.h"

#ifdef TROLLDYP_X87_EXTENDED
// Eight pixels in flight on the x87 unit (escape_row_x87.cpp).
int x87RowPixels(const RowWindow& window, double ci, std::uint8_t* colours,
                 const std::atomic<bool>* cancel, RowPixels& pixels, bool cycles,
                 KernelStats& stats);
#endif

// The per-point kernel over the picture's extended type, one pixel after the other, in plain C++
// for every processor (escape_row_portable.cpp).
int portableRowPixels(const RowWindow& window, double ci, std::uint8_t* colours,
                      const std::atomic<bool>* cancel, RowPixels& pixels, bool cycles,
                      KernelStats& stats);
